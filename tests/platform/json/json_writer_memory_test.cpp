// How much memory the writers take on the way to a text of N bytes: the heap
// in use never grows by more than 2N and one block of the writer (1 MiB)
// while writing, and the text they return keeps no spare capacity. A large answer (a document as
// Base64, a dataset) must not cost several times its size.
//
// This binary replaces the global operator new and delete so that it can
// count the bytes in use; it holds nothing else.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/json/json_value.h"
#include "platform/json/json_writer.h"

namespace {

std::atomic<size_t> g_in_use{0};
std::atomic<size_t> g_peak{0};
std::atomic<size_t> g_allocations{0};

// Room ahead of each block for its size, kept at the alignment new promises.
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t size) {
  void* block = std::malloc(size + kHeader);
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<size_t*>(block) = size;
  ++g_allocations;
  const size_t now = g_in_use.fetch_add(size) + size;
  size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(block) + kHeader;
}

void Release(void* pointer) noexcept {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - kHeader;
  g_in_use.fetch_sub(*static_cast<size_t*>(block));
  std::free(block);
}

// The writer's last block, partly used, on top of the 2N.
constexpr size_t kBlockSlack = (1 << 20) + (1 << 18);

// Bytes in use at the peak of `work`, above what was in use when it began.
template <class F>
size_t PeakGrowth(F&& work) {
  const size_t before = g_in_use.load();
  g_peak.store(before);
  work();
  return g_peak.load() - before;
}

json::Value MemberOf(std::string text) {
  json::Value object = json::Value::NewObject();
  object.AddPair("data", std::move(text));
  return object;
}

// One Cyrillic letter: two bytes in, a six-byte escape out in the envelope's form.
std::string Cyrillic(size_t letters) {
  std::string text;
  text.reserve(letters * 2);
  for (size_t i = 0; i < letters; ++i) text += "\xD0\x96";
  return text;
}

struct WriterCase {
  const char* name;
  std::string (*write)(const json::Value&);
};

const WriterCase kWriters[] = {
    {"envelope (ASCII)", [](const json::Value& v) { return json::ToJSON(v); }},
    {"text (UTF-8)", [](const json::Value& v) { return json::ToText(v); }},
};

TEST(JsonWriterMemory, ALargeMemberCostsAtMostTwiceItsText) {
  constexpr size_t kSize = 8 << 20;
  const json::Value inputs[] = {MemberOf(std::string(kSize, 'A')), MemberOf(Cyrillic(kSize / 2)),
                                MemberOf(std::string(kSize, '\x01'))};
  for (const WriterCase& writer : kWriters) {
    for (const json::Value& input : inputs) {
      std::string text;
      const size_t peak = PeakGrowth([&] { text = writer.write(input); });
      SCOPED_TRACE(std::string(writer.name) + ", " + std::to_string(text.size()) + " bytes");
      EXPECT_LE(peak, 2 * text.size() + kBlockSlack);
      EXPECT_LE(text.capacity(), text.size() + text.size() / 64 + 64);
    }
  }
}

TEST(JsonWriterMemory, ManySmallStringsCostAtMostTwiceTheirText) {
  json::Value array = json::Value::NewArray();
  for (int i = 0; i < 200000; ++i) {
    array.Add("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD " + std::to_string(i));
  }
  for (const WriterCase& writer : kWriters) {
    std::string text;
    const size_t peak = PeakGrowth([&] { text = writer.write(array); });
    SCOPED_TRACE(writer.name);
    EXPECT_LE(peak, 2 * text.size() + kBlockSlack);
    EXPECT_LE(text.capacity(), text.size() + text.size() / 64 + 64);
  }
}

TEST(JsonWriterMemory, AppendingKeepsWhatWasThereAndStaysTight) {
  const json::Value input = MemberOf(std::string(1 << 20, 'x'));
  std::string out = "prefix:";
  json::WriteJSON(input, out);
  ASSERT_EQ(out.size(), 7 + (1 << 20) + 11);
  EXPECT_EQ(out.substr(0, 17), "prefix:{\"data\":\"x");
  EXPECT_EQ(out.substr(out.size() - 3), "x\"}");
  EXPECT_LE(out.capacity(), out.size() + out.size() / 64 + 64);
}

// Many short writes appended to one text (a line built piece by piece) grow
// it as std::string does, not by a fresh exact-size copy per write.
TEST(JsonWriterMemory, ManyShortAppendsStayLinear) {
  std::string out;
  const size_t before = g_allocations.load();
  for (int i = 0; i < 20000; ++i) {
    json::WriteJSONString("\xD0\x96", out);
  }
  EXPECT_EQ(out.size(), 20000u * 8);
  EXPECT_LT(g_allocations.load() - before, 100u);
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, size_t) noexcept { Release(pointer); }
