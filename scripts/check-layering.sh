#!/usr/bin/env bash
# Fails when an #include points against the direction of the layers:
#   platform <- core <- web_model <- appserver_client <- gateway
# A folder may include its own layer and the layers to its left;
# config_editor only core and platform; tools, apps, tests and bench may use
# everything, and no product folder includes them.
# Prints one line per offending include: file:line: layer -> included layer.
# With file arguments, checks those files (paths from the repository root)
# instead of every tracked source file.
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# > 0)); then
  files=("$@")
else
  # A failing git (no repository) fails the check rather than passing on no files.
  tracked=$(git ls-files -- platform core web_model appserver_client gateway config_editor)
  mapfile -t files < <(grep -E '\.(h|hpp|cpp|cc)$' <<<"$tracked")
fi

grep -n -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][a-z_]+/' -- "${files[@]}" /dev/null |
  awk '
    BEGIN {
      rank["platform"] = 0; rank["core"] = 1; rank["web_model"] = 2
      rank["appserver_client"] = 3; rank["gateway"] = 4
      split("tools apps tests bench", list, " ")
      for (i in list) open_use[list[i]] = 1
      status = 0
    }
    function allowed(from, to) {
      if (from in open_use) return 1
      if (to in open_use) return 0
      if (from == "config_editor") return to == "config_editor" || to == "core" || to == "platform"
      if (!(from in rank)) return 1
      if (!(to in rank)) return to != "config_editor"
      return rank[to] <= rank[from]
    }
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      text = substr(rest, length(line) + 2)
      target = text; sub(/^[^"<]*["<]/, "", target); sub(/\/.*/, "", target)
      from = file; sub(/\/.*/, "", from)
      known = (target in rank) || (target in open_use) || target == "config_editor"
      if (known && !allowed(from, target)) {
        gsub(/^[ \t]+/, "", text)
        printf "%s:%s: %s -> %s (%s)\n", file, line, from, target, text
        status = 1
      }
    }
    END {
      if (status) print "layering check failed: the includes above point against " \
                        "platform <- core <- web_model <- appserver_client <- gateway" > "/dev/stderr"
      else print "layering check passed"
      exit status
    }'
