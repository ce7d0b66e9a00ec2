#!/usr/bin/env bash
# Writes docs/editor.png: the configuration editor's window with the demo
# configuration (examples/RestServerConfig.xml) loaded, drawn on Qt's
# offscreen platform. Usage: scripts/editor-screenshot.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
if [[ ! -f $build_dir/build.ninja ]]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target config_editor_tests
QT_QPA_PLATFORM=offscreen "$build_dir/tests/config_editor/config_editor_tests" \
  --screenshot docs/editor.png examples/RestServerConfig.xml
echo "wrote docs/editor.png"
