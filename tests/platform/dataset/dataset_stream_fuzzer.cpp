// The dataset stream reader on arbitrary bytes: it either loads or raises
// EDatasetStreamError; a loaded dataset can be walked and saved again.

#include <cstddef>
#include <cstdint>

#include "platform/dataset/dataset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dataset::TMemTable ds;
  try {
    ds.LoadFromBytes(std::span<const uint8_t>(data, size));
  } catch (const dataset::EDatasetStreamError&) {
    return 0;
  }
  for (ds.First(); !ds.Eof(); ds.Next()) {
    for (int i = 0; i < ds.FieldCount(); ++i) (void)ds.Fields(i).AsString();
  }
  // What loads must save to the very same bytes.
  std::string again = ds.SaveToBytes();
  if (again.size() != size || again.compare(0, size, reinterpret_cast<const char*>(data), size)) {
    __builtin_trap();
  }
  return 0;
}
