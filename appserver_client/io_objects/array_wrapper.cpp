#include "appserver_client/io_objects/array_wrapper.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace kavet {

void RaiseArrayWrapperIndex(std::size_t Index, std::size_t Count) {
  throw rtl::EArgumentOutOfRangeException(
      rtl::Format("TArrayWrapper: index %d out of range (count %d)", Index, Count));
}

namespace {
// Known to the unmarshaller from the start, before any wrapper is made here.
[[maybe_unused]] const dbx::TClassInfo& integer_wrapper_class =
    TIntegerArrayWrapper::StaticClassInfo();
}  // namespace

}  // namespace kavet
