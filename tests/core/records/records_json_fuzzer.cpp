// Feeds arbitrary bytes to the record and collection JSON readers and to the
// compressed-collection reader: bad input may raise, never crash.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/records/record_json.h"
#include "tests/core/records/test_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kavet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const TRecordJsonOptions options = size > 0 ? data[0] : 0;
  try {
    testing::TPerson person;
    person.LoadFromJson(text, options);
    person.ToJson(options);
  } catch (const std::exception&) {
  }
  try {
    testing::TPersonCollection people(true);
    people.LoadFromJson(text, options);
    people.ToJson(options);
  } catch (const std::exception&) {
  }
  try {
    testing::TPersonCollection people;
    std::istringstream stream(text);
    people.LoadFromCompressedJson(stream, options);
  } catch (const std::exception&) {
  }
  return 0;
}
