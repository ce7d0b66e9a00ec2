/*
 * Converts versions between dotted text, a four-part record and a packed 32-bit number, and looks
 * up the running program's built-in version texts. Text is split into parts that pass through
 * SetVal, which narrows each to its field. Packed numbers carry major, minor and release but no
 * build, so a trip through them resets the build to 0.
 */
#include "core/shared/version_info.h"

#include <charconv>
#include <filesystem>

#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"
#include "version_resource.h"

namespace kavet {

namespace {

// The part as a whole number (blanks around it allowed); 0 when it is not one.
int PartValue(std::string_view part) {
  part = rtl::Trim(part);
  int value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  // The whole part must be consumed, so "3a" gives 0 rather than 3; an empty or overflowing part
  // also gives 0.
  return error == std::errc() && end == part.data() + part.size() ? value : 0;
}

bool IsRunningProgram(const std::string& file) {
  std::error_code error;
  // Compares file identity rather than path text, so another path to the same executable matches
  // too; a failed lookup counts as no match.
  return !file.empty() && std::filesystem::equivalent(file, "/proc/self/exe", error) && !error;
}

}  // namespace

TVerInfo::TVerInfo(std::string_view Text) { GetVerInfo(Text); }

TVerInfo::TVerInfo(const TVerInfoR& VerInfoR) : FVerInfoR(VerInfoR) {}

int TVerInfo::GetVal(int Index) const {
  switch (Index) {
    case 0:
      return FVerInfoR.FMajVer;
    case 1:
      return FVerInfoR.FMinVer;
    case 2:
      return FVerInfoR.FRev;
    case 3:
      return FVerInfoR.FBuild;
    default:
      return -1;
  }
}

void TVerInfo::SetVal(int Index, int Value) {
  switch (Index) {
    case 0:
      FVerInfoR.FMajVer = static_cast<uint8_t>(Value);
      break;
    case 1:
      FVerInfoR.FMinVer = static_cast<uint8_t>(Value);
      break;
    case 2:
      FVerInfoR.FRev = static_cast<uint16_t>(Value);
      break;
    case 3:
      FVerInfoR.FBuild = static_cast<uint16_t>(Value);
      break;
    default:
      break;
  }
}

void TVerInfo::Clear() { FVerInfoR = TVerInfoR{}; }

void TVerInfo::GetVerInfo(std::string_view Text) {
  // Parts absent from the text must read 0 instead of keeping earlier values: "4.1" yields
  // 4.1.0.0.
  Clear();
  size_t start = 0;
  // A start equal to the size is still allowed: after a trailing dot it yields one last empty
  // part, read as 0.
  for (int index = 0; index < 4 && start <= Text.size(); ++index) {
    const size_t dot = Text.find('.', start);
    const size_t end = dot == std::string_view::npos ? Text.size() : dot;
    SetVal(index, PartValue(Text.substr(start, end - start)));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
}

void TVerInfo::LoadVerInfo(const TVerInfoR& VerInfoR) { FVerInfoR = VerInfoR; }

std::string TVerInfo::VerInfoToStr(const TVerInfoR& VerInfoR) {
  return rtl::Format("%d.%d.%d.%d", VerInfoR.FMajVer, VerInfoR.FMinVer, VerInfoR.FRev,
                     VerInfoR.FBuild);
}

std::string TVerInfo::ShortVerStr() const {
  return rtl::Format("%d.%d.%d", FVerInfoR.FMajVer, FVerInfoR.FMinVer, FVerInfoR.FRev);
}

uint32_t TVerInfo::GetVersionNo(uint32_t Maj, uint32_t Min, uint32_t Rev) {
  // Major takes the top 8 bits, minor the next 8 and release the low 16: 4.1.3 packs to 67108864 +
  // 65536 + 3 = 67174403.
  return (Maj << 24) + ((Min % 256) << 16) + Rev;
}

bool TVerInfo::DecodeVersionNo(uint32_t VerNo, uint32_t& Maj, uint32_t& Min, uint32_t& Rev) {
  Maj = VerNo >> 24;
  Min = (VerNo >> 16) & 0xFF;
  Rev = VerNo & 0xFFFF;
  // The three outputs are filled in even when the result is false.
  return Maj > 0;
}

void TVerInfo::LoadVerNo(uint32_t VerNo) {
  uint32_t maj, min, rev;
  DecodeVersionNo(VerNo, maj, min, rev);
  FVerInfoR = {static_cast<uint8_t>(maj), static_cast<uint8_t>(min), static_cast<uint16_t>(rev), 0};
}

std::string TVerInfo::VerNoToShortStr(uint32_t VerNo) {
  TVerInfo info;
  info.LoadVerNo(VerNo);
  return info.ShortVerStr();
}

std::string TVerInfo::VerInfoLongStrToShortStr(std::string_view Text) {
  const TVerInfo info(Text);
  return VerNoToShortStr(GetVersionNo(info.MajVer(), info.MinVer(), info.Rev()));
}

std::string TVerInfo::AbbrevVerNoToShortStr(std::string_view Text) {
  int parts[3] = {0, 0, 0};
  for (size_t i = 0; i < 3 && i < Text.size(); ++i) {
    // A character that is not a digit counts as 0 but keeps its position, so "4x3" gives "4.0.3";
    // missing characters stay 0, so "41" gives "4.1.0".
    parts[i] = Text[i] >= '0' && Text[i] <= '9' ? Text[i] - '0' : 0;
  }
  return rtl::Format("%d.%d.%d", parts[0], parts[1], parts[2]);
}

std::string TVerInfo::GetFileVersionText(const std::string& ModuleFile, std::string_view Name) {
  // The table describes this program alone, so another file must not be answered from it.
  if (!IsRunningProgram(ModuleFile)) return {};
  for (const auto& entry : version_resource::kEntries) {
    if (rtl::SameTextAscii(entry.name, Name)) return entry.value;
  }
  return {};
}

}  // namespace kavet
