/*
 * Converts text between Unicode and two single-byte Cyrillic pages, in both directions. Bytes
 * below 0x80 mean the same in the pages and in Unicode, so the tables hold just the upper 128
 * characters. Going to Unicode indexes a table by the byte minus 0x80; going to bytes searches a
 * sorted copy of it, built on first use and then only read. The lossy text functions share one
 * loop per direction and differ in the table they pass, while the strict one works on UTF-16 units
 * and gives up at the first character without a byte.
 */
#include "platform/rtl/codepage.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/rtl/unicode.h"

namespace rtl {

namespace {

using HighHalf = std::array<char16_t, 128>;

// Bytes 0x80-0xFF of Windows-1251. 0x98 is unassigned; like Windows we map it
// to U+0098 so that every byte survives a round trip.
constexpr HighHalf kCp1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0: А..
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0: а..
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  //
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // ..я
};

// Bytes 0x80-0xFF of code page 866.
constexpr HighHalf kCp866 = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 80: А..
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // ..Я
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // A0: а..
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // ..п
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // E0: р..
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // ..я
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  //
};

// The reverse direction: the high half's characters sorted, each with its byte.
class ReverseTable {
 public:
  explicit ReverseTable(const HighHalf& forward) {
    for (size_t i = 0; i < forward.size(); ++i) {
      entries_[i] = {forward[i], static_cast<uint8_t>(0x80 + i)};
    }
    // Pairs compare by character first, which is the order the binary search in Find relies on.
    std::sort(entries_.begin(), entries_.end());
  }

  // ASCII maps to itself with no search. Above it, 0x0410 gives 0xC0 with the Windows-1251 table
  // (index 0x40 plus 0x80) and 0x80 with the 866 table (index 0).
  uint8_t Find(char16_t c, uint8_t fallback) const {
    if (c < 0x80) return static_cast<uint8_t>(c);
    // Byte 0 in the key is below the stored bytes, which start at 0x80, so the search lands on the
    // character's own entry and not past it.
    auto it =
        std::lower_bound(entries_.begin(), entries_.end(), std::pair<char16_t, uint8_t>{c, 0});
    return it != entries_.end() && it->first == c ? it->second : fallback;
  }

 private:
  std::array<std::pair<char16_t, uint8_t>, 128> entries_{};
};

const ReverseTable& Reverse1251() {
  // Sorted once, at the first call; the language makes that initialization thread-safe.
  static const ReverseTable table(kCp1251);
  return table;
}

const ReverseTable& Reverse866() {
  static const ReverseTable table(kCp866);
  return table;
}

std::string FromUtf8(std::string_view utf8, const ReverseTable& table) {
  std::string out;
  // A code point takes at least one input byte and gives exactly one output byte, so this is
  // enough for the whole result.
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = NextCodePoint(utf8, pos);
    // The test must come before the narrowing cast: U+10041 cut to 16 bits would be 0x41 and come
    // out as "A".
    out.push_back(
        static_cast<char>(cp > 0xFFFF ? '?' : table.Find(static_cast<char16_t>(cp), '?')));
  }
  return out;
}

std::string ToUtf8(std::string_view bytes, const HighHalf& table) {
  std::string out;
  // Two bytes fit a Cyrillic letter; a sign such as U+20AC takes three, so the string may still
  // grow past this.
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80) {
      out.push_back(c);
    } else {
      AppendUtf8(out, table[byte - 0x80]);
    }
  }
  return out;
}

}  // namespace

uint8_t Cp1251FromUnicode(char16_t c, uint8_t fallback) { return Reverse1251().Find(c, fallback); }

char16_t Cp1251ToUnicode(uint8_t byte) { return byte < 0x80 ? byte : kCp1251[byte - 0x80]; }

std::string Utf8ToCp1251(std::string_view utf8) { return FromUtf8(utf8, Reverse1251()); }

std::optional<std::string> TryUtf8ToCp1251(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (char16_t unit : Utf8ToUtf16(utf8)) {
    // Fallback 0 marks a missing character, since the table's own bytes start at 0x80 and only
    // U+0000 rightly gives 0. A character outside the basic plane arrives as two surrogates, which
    // the page lacks, so it is refused. Empty text gives an empty string, not nullopt.
    const uint8_t byte = Cp1251FromUnicode(unit, 0);
    if (byte == 0 && unit != 0) return std::nullopt;
    bytes.push_back(static_cast<char>(byte));
  }
  return bytes;
}

std::string Cp1251ToUtf8(std::string_view bytes) { return ToUtf8(bytes, kCp1251); }

uint8_t Cp866FromUnicode(char16_t c, uint8_t fallback) { return Reverse866().Find(c, fallback); }

char16_t Cp866ToUnicode(uint8_t byte) { return byte < 0x80 ? byte : kCp866[byte - 0x80]; }

std::string Utf8ToCp866(std::string_view utf8) { return FromUtf8(utf8, Reverse866()); }

std::string Cp866ToUtf8(std::string_view bytes) { return ToUtf8(bytes, kCp866); }

}  // namespace rtl
