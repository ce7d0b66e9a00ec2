#pragma once
// File versions: major.minor.release.build, version numbers packed into 32
// bits, and the version texts of the running program.

#include <cstdint>
#include <string>
#include <string_view>

namespace kavet {

struct TVerInfoR {
  uint8_t FMajVer = 0;
  uint8_t FMinVer = 0;
  uint16_t FRev = 0;
  uint16_t FBuild = 0;
};

class TVerInfo {
 public:
  TVerInfo() = default;
  explicit TVerInfo(std::string_view Text);
  explicit TVerInfo(const TVerInfoR& VerInfoR);

  // Index 0 major, 1 minor, 2 release, 3 build; any other index reads -1 and
  // writes nothing. A value is kept in the width of its part.
  int GetVal(int Index) const;
  void SetVal(int Index, int Value);
  int MajVer() const { return GetVal(0); }
  int MinVer() const { return GetVal(1); }
  int Rev() const { return GetVal(2); }
  int Build() const { return GetVal(3); }
  const TVerInfoR& VerInfoR() const { return FVerInfoR; }

  void Clear();
  // Up to four parts separated by '.'; a part that is not a number reads 0.
  void GetVerInfo(std::string_view Text);
  void LoadVerInfo(const TVerInfoR& VerInfoR);
  static std::string VerInfoToStr(const TVerInfoR& VerInfoR);  // "%d.%d.%d.%d"
  std::string ShortVerStr() const;                             // "%d.%d.%d"

  // Maj * 2^24 + (Min mod 256) * 2^16 + Rev, in unsigned arithmetic.
  static uint32_t GetVersionNo(uint32_t Maj, uint32_t Min, uint32_t Rev);
  // Returns whether Maj > 0.
  static bool DecodeVersionNo(uint32_t VerNo, uint32_t& Maj, uint32_t& Min, uint32_t& Rev);
  void LoadVerNo(uint32_t VerNo);
  static std::string VerNoToShortStr(uint32_t VerNo);
  static std::string VerInfoLongStrToShortStr(std::string_view Text);
  // "413" gives "4.1.3": the first three characters as single-digit parts.
  static std::string AbbrevVerNoToShortStr(std::string_view Text);

  // One string of a module's version resource ("FileVersion", "ProductName",
  // ...). Only the running program has one, built in at compile time; any
  // other file, or an unknown name, gives the empty text.
  static std::string GetFileVersionText(const std::string& ModuleFile, std::string_view Name);

 private:
  TVerInfoR FVerInfoR;
};

}  // namespace kavet
