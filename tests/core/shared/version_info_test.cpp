/*
 * Checks how versions move between text, four separate parts, a packed 32-bit number and the
 * version data of a program file. Parts reads all four parts through GetVal, so one comparison
 * covers the whole object. The packed number holds major, minor and revision only, so the build is
 * lost on that route. The last test reads the running test program itself, which must therefore
 * carry version data.
 */
#include "core/shared/version_info.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace kavet {
namespace {

std::array<int, 4> Parts(const TVerInfo& info) {
  return {info.GetVal(0), info.GetVal(1), info.GetVal(2), info.GetVal(3)};
}

TEST(VerInfo, ParsesVersionTexts) {
  // A part that is empty or not entirely a number becomes 0, and a fifth part is ignored. Spaces
  // around a number are allowed: " 7 " gives 7, while "1x" gives 0. In the last row 300 mod 256 =
  // 44, 70000 mod 256 = 112 and 70000 mod 65536 = 4464.
  struct Case {
    const char* text;
    std::array<int, 4> parts;
  } cases[] = {
      {"12.3", {12, 3, 0, 0}},
      {"1.2.3.4.5", {1, 2, 3, 4}},
      {"a.b", {0, 0, 0, 0}},
      {"", {0, 0, 0, 0}},
      {"1..3", {1, 0, 3, 0}},
      {"4.13.2.77", {4, 13, 2, 77}},
      {" 7 .1x.2", {7, 0, 2, 0}},
      {"1.2.3.", {1, 2, 3, 0}},
      {"300.70000.70000.2", {44, 112, 4464, 2}},  // kept in the width of each part
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parts(TVerInfo(c.text)), c.parts) << c.text;
  }
  TVerInfo info("9.9.9.9");
  info.GetVerInfo("1");  // clears first
  EXPECT_EQ(Parts(info), (std::array{1, 0, 0, 0}));
}

TEST(VerInfo, PartsAndTexts) {
  TVerInfo info(TVerInfoR{4, 1, 3, 77});
  EXPECT_EQ(info.ShortVerStr(), "4.1.3");
  EXPECT_EQ(TVerInfo::VerInfoToStr(info.VerInfoR()), "4.1.3.77");
  // An index outside 0 to 3 reads as -1, which tells it apart from a part that is 0.
  EXPECT_EQ(info.GetVal(-1), -1);
  EXPECT_EQ(info.GetVal(4), -1);
  info.SetVal(4, 9);  // writes nothing
  info.SetVal(3, 8);
  EXPECT_EQ(Parts(info), (std::array{4, 1, 3, 8}));
  info.Clear();
  EXPECT_EQ(Parts(info), (std::array{0, 0, 0, 0}));
  info.LoadVerInfo(TVerInfoR{1, 2, 3, 4});
  EXPECT_EQ(info.Build(), 4);
}

TEST(VerInfo, VersionNumbers) {
  // Major takes the top byte, minor the next one and revision the low 16 bits: 33554432 + 327680 +
  // 300 = 33882412.
  EXPECT_EQ(TVerInfo::GetVersionNo(2, 5, 300), 2u * 16777216 + 5u * 65536 + 300);
  uint32_t maj = 9, min = 9, rev = 9;
  EXPECT_TRUE(TVerInfo::DecodeVersionNo(TVerInfo::GetVersionNo(2, 5, 300), maj, min, rev));
  EXPECT_EQ((std::array{maj, min, rev}), (std::array{2u, 5u, 300u}));
  // A major version above 127 does not overflow.
  EXPECT_EQ(TVerInfo::GetVersionNo(200, 1, 2), 3355443200u + 65536u + 2u);
  EXPECT_TRUE(TVerInfo::DecodeVersionNo(TVerInfo::GetVersionNo(255, 255, 65535), maj, min, rev));
  EXPECT_EQ((std::array{maj, min, rev}), (std::array{255u, 255u, 65535u}));
  EXPECT_EQ(TVerInfo::GetVersionNo(1, 300, 0), TVerInfo::GetVersionNo(1, 44, 0));  // Min mod 256
  // The major byte is 0 here, and decoding reports failure.
  EXPECT_FALSE(TVerInfo::DecodeVersionNo(0x00050001, maj, min, rev));

  TVerInfo info("7.7.7.7");
  info.LoadVerNo(TVerInfo::GetVersionNo(4, 1, 3));
  // The build becomes 0 and does not keep the earlier 7.
  EXPECT_EQ(Parts(info), (std::array{4, 1, 3, 0}));
  EXPECT_EQ(TVerInfo::VerNoToShortStr(TVerInfo::GetVersionNo(200, 0, 12)), "200.0.12");
  EXPECT_EQ(TVerInfo::VerInfoLongStrToShortStr("4.13.2.77"), "4.13.2");
  EXPECT_EQ(TVerInfo::VerInfoLongStrToShortStr("junk"), "0.0.0");
}

TEST(VerInfo, AbbreviatedVersionNumbers) {
  // Each character is one part, and those after the third are dropped. A character that is not a
  // digit counts as 0, so "-12" gives 0.1.2.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {{"413", "4.1.3"}, {"4", "4.0.0"},     {"", "0.0.0"},
               {"4x3", "4.0.3"}, {"41399", "4.1.3"}, {"-12", "0.1.2"}};
  for (const auto& c : cases) EXPECT_EQ(TVerInfo::AbbrevVerNoToShortStr(c.text), c.expected);
}

TEST(VerInfo, VersionResourceOfTheRunningProgram) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string version = TVerInfo::GetFileVersionText(self, "FileVersion");
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(version.rfind(KAVET_PROJECT_VERSION, 0), 0u) << version;
  EXPECT_EQ(TVerInfo(version).VerInfoR().FMajVer, TVerInfo(KAVET_PROJECT_VERSION).MajVer());
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 3);
  EXPECT_EQ(TVerInfo::GetFileVersionText(self, "ProductVersion"), version);
  EXPECT_FALSE(TVerInfo::GetFileVersionText(self, "ProductName").empty());
  // Value names are found regardless of letter case.
  EXPECT_EQ(TVerInfo::GetFileVersionText(self, "fileversion"), version);
  EXPECT_EQ(TVerInfo::GetFileVersionText(self, "NoSuchName"), "");
  // A file without version data, a missing file and an empty path all give an empty text, not an
  // exception.
  EXPECT_EQ(TVerInfo::GetFileVersionText("/bin/sh", "FileVersion"), "");
  EXPECT_EQ(TVerInfo::GetFileVersionText("/no/such/file", "FileVersion"), "");
  EXPECT_EQ(TVerInfo::GetFileVersionText("", "FileVersion"), "");
}

}  // namespace
}  // namespace kavet
