// Measures the resident memory that writing one large answer costs: an
// envelope whose "data" is a text of the given size (Base64, as a document
// travels, so "/" doubles in the output), written with GetJsonString. Prints
// the resident set before writing, the peak while writing and the size and
// capacity of the text. Run by hand; the figures are in docs/performance.md.
//
//   envelope_peak_rss [MB]        (50 by default)

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "web_model/envelope/json_result_object.h"

namespace {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKiB(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name + ":", 0) == 0)
      return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
  }
  return -1;
}

// Lets VmHWM start again from the current resident set.
void ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

}  // namespace

int main(int argc, char** argv) {
  const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string member(megabytes << 20, 'A');
  unsigned state = 12345;
  for (char& c : member) {
    state = state * 1103515245u + 12345u;
    c = kAlphabet[(state >> 16) & 63];
  }
  const kavet::TJsonResultObject envelope(std::move(member), false);

  ResetPeak();
  const long before = StatusKiB("VmRSS");
  const std::string text = envelope.GetJsonString();
  const long peak = StatusKiB("VmHWM");
  std::printf("member %zu MiB, text %zu bytes, capacity %zu\n", megabytes, text.size(),
              text.capacity());
  std::printf("resident before writing %ld MiB, peak while writing %ld MiB (+%ld MiB)\n",
              before >> 10, peak >> 10, (peak - before) >> 10);
  return 0;
}
