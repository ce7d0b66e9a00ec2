#pragma once
// The roots of the objects passed to and returned by server methods. Such
// objects travel only as marshalled JSON: the copy and stream operations
// exist for descendants, and the roots' own refuse with a clear message.

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>

#include "platform/dbx/json_marshal.h"
#include "platform/rtl/exceptions.h"

namespace kavet {

// The wire unit of the classes that client and server share (the login
// record, the array wrappers).
inline constexpr const char* kKavetDSCommonUnit = "KavetDSCommon";

RTL_DECLARE_EXCEPTION(EServerMethodIOException, rtl::Exception);

class TServerMethodsIOBase : public dbx::TMarshalObject {
  DBX_CLASS(TServerMethodsIOBase, dbx::TMarshalObject)
 public:
  TServerMethodsIOBase() = default;

  // The "constructor from a stream" of class T: a class that has a stream
  // form declares a constructor from std::istream*; for any other the
  // creation fails naming T.
  template <class T>
  static std::unique_ptr<T> CreateFromStream(std::istream* AStream) {
    static_assert(std::is_base_of_v<TServerMethodsIOBase, T>);
    if constexpr (std::is_constructible_v<T, std::istream*>) {
      return std::make_unique<T>(AStream);
    } else {
      RaiseNoStreamConstructor(T::StaticClassInfo().ClassName());
    }
  }

  // The source decides how it copies itself (its CopyTo).
  virtual void CopyFrom(const TServerMethodsIOBase* ASource);
  virtual void CopyTo(TServerMethodsIOBase* ADest) const;
  // Bytes read or written; the roots have no stream form.
  virtual int64_t LoadFromStream(std::istream* AStream, bool AResetPosition);
  virtual int64_t SaveToStream(std::ostream* AStream) const;

 protected:
  [[noreturn]] static void RaiseNoStreamConstructor(const std::string& ClassName);
};

// Root of the objects the gateway builds and sends as arguments.
class TServerMethodInputDataBase : public TServerMethodsIOBase {
  DBX_CLASS(TServerMethodInputDataBase, TServerMethodsIOBase)
};

// Root of the objects server methods return.
class TServerMethodOutputDataBase : public TServerMethodsIOBase {
  DBX_CLASS(TServerMethodOutputDataBase, TServerMethodsIOBase)
};

// The class name a message gives a stream: "nil", "TMemoryStream" for the
// string streams that serve as memory streams here, "TFileStream" for file
// streams, else "TStream".
std::string StreamClassName(const std::ios* AStream);

}  // namespace kavet

namespace kavet {

// A stream result: a memory stream of the whole answer at position 0, owned
// by the caller.
using TMemoryStreamPtr = std::unique_ptr<std::stringstream>;

}  // namespace kavet
