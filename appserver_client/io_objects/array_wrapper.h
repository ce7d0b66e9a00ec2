#pragma once
// An object around one dynamic array, so that an array can travel as a
// server-method object: {"type":"KavetDSCommon.TArrayWrapper<System.Integer>",
// "id":1,"fields":{"FArray":[1,2,3]}}.
//
// The array is handed over and taken out by move, so no elements are copied
// on the way in or out; ToArray gives the wrapper's own array.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "appserver_client/io_objects/server_methods_io.h"
#include "platform/dbx/json_marshal.h"

namespace kavet {

// The wire name of an element type inside the wrapper's generic argument.
// The calendar types add theirs where they are declared.
template <class T>
struct TArrayWrapperElement;

template <>
struct TArrayWrapperElement<int32_t> {
  static constexpr std::string_view Name = "System.Integer";
};

template <class T>
class TArrayWrapper : public dbx::TMarshalObject {
 public:
  using Inherited = dbx::TMarshalObject;

  TArrayWrapper() = default;
  explicit TArrayWrapper(std::vector<T> SourceArray) : FArray(std::move(SourceArray)) {}

  static const dbx::TClassInfo& StaticClassInfo() {
    static const std::string class_name =
        "TArrayWrapper<" + std::string(TArrayWrapperElement<T>::Name) + ">";
    return dbx::DeclareClass<TArrayWrapper>(kKavetDSCommonUnit, class_name, [] {
      using Self = TArrayWrapper;
      return dbx::TFieldList{DBX_FIELD(FArray)};
    });
  }
  const dbx::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  void Clear() { FArray.clear(); }
  void SetElements(std::vector<T> SourceArray) { FArray = std::move(SourceArray); }
  // Keeps the leading min(old, new) elements; new ones are value-initialised.
  void SetLength(std::size_t NewLength) { FArray.resize(NewLength); }
  const std::vector<T>& ToArray() const noexcept { return FArray; }
  // Takes the array out, leaving the wrapper empty.
  std::vector<T> TakeArray() noexcept { return std::exchange(FArray, {}); }

  // Indexes 0 to Count() - 1; others raise rtl::EArgumentOutOfRangeException.
  const T& GetElement(std::size_t Index) const;
  void SetElement(std::size_t Index, T Value);
  std::size_t Count() const noexcept { return FArray.size(); }

  std::vector<T> FArray;

 private:
  void CheckIndex(std::size_t Index) const;
};

// Raises the out-of-range error of an element index.
[[noreturn]] void RaiseArrayWrapperIndex(std::size_t Index, std::size_t Count);

template <class T>
void TArrayWrapper<T>::CheckIndex(std::size_t Index) const {
  if (Index >= FArray.size()) {
    RaiseArrayWrapperIndex(Index, FArray.size());
  }
}

template <class T>
const T& TArrayWrapper<T>::GetElement(std::size_t Index) const {
  CheckIndex(Index);
  return FArray[Index];
}

template <class T>
void TArrayWrapper<T>::SetElement(std::size_t Index, T Value) {
  CheckIndex(Index);
  FArray[Index] = std::move(Value);
}

using TIntegerArrayWrapper = TArrayWrapper<int32_t>;

}  // namespace kavet
