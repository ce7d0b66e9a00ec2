#pragma once
// The pattern that every typed client operation follows, written once. Each
// operation is one call that keeps its typed signature:
//
//   std::string TKavetServerMethodsClient::EchoString(const std::string& Value) {
//     return CallServerMethodLogged<std::string>(*this, {"EchoString"},
//                                                rtl::Format("EchoString(%s)", Value),
//                                                proxy::In(Value));
//   }
//
// The call takes the method's command from the source (a server-methods
// client's CheckCommand, or a web-methods client's PrepareCommand; a failure
// there releases nothing), writes the parameters by position from 0 in the
// order given, executes, reads the out and var parameters back in order,
// reads the result from the position after the last parameter, and releases
// the command whatever happened.
//
// Parameters:  proxy::In(v)  proxy::InDateTime(v)  proxy::InStream(s)
//              proxy::InObject(o)  proxy::InObjectFreed(o)  proxy::Null()
//              proxy::Out(v)  proxy::OutAsNull(v)  proxy::OutNotSent(v)
//              proxy::OutDateTime(v)  proxy::Var(v)  proxy::VarObjectFreed(o)
//              proxy::OutObject(o)  proxy::OutCopiedObject(o)
// Results:     void, a scalar type (int32_t, int64_t, uint16_t, uint8_t, bool,
//              double, std::string), TDateTimeResult, TStreamResult (a
//              memory stream the caller owns), TObjectResult<T> (the caller
//              owns it), TFreeOnExecuteResult<T> (the command frees it at
//              its next execution), TCopiedObjectResult<T> and
//              TCopiedObjectResult<T, Where> (a copy the caller owns; see
//              there).

#include <cstddef>
#include <cstdint>
#include <istream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "appserver_client/call_layer/dbx_command_ex.h"
#include "appserver_client/call_layer/kavet_ds_common_methods.h"
#include "platform/dbx/dbx_value.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace kavet {

// One operation's row of a proxy table.
struct TServerMethodRow {
  const char* ServerMethod;
  bool Worker = false;             // runs in the background with the wait callback
  bool ResultSentNeutral = false;  // the result's position is also written neutral
};

// Results whose C++ type alone does not say how they travel.
struct TDateTimeResult {};
struct TStreamResult {};
template <class T>
struct TObjectResult {};
template <class T>
struct TFreeOnExecuteResult {};
// The answer's object copied into a new T with T::CopyFrom; the received
// object is freed. A null answer raises rtl::Exception "the answer holds no
// <T>". With a Where, reading or copying it, a null answer included, fails
// with rtl::EInvalidOperation "Exception in <Where::Name>:\r<reason>"; the
// call's own errors come before and pass unchanged.
template <class T, class Where = void>
struct TCopiedObjectResult {};

namespace proxy {

// A date-time travels as its own wire type, though it is a double in C++.
struct TWireDateTime {
  rtl::TDateTime Value = 0;
};

// Setter, getter and neutral value of each scalar wire type.
template <class T>
struct TScalar;

#define KAVET_PROXY_SCALAR(Type, Setter, Getter)                                 \
  template <>                                                                    \
  struct TScalar<Type> {                                                         \
    static void Write(dbx::TDBXValue& value, const Type& x) { value.Setter(x); } \
    static Type Read(const dbx::TDBXValue& value) { return value.Getter(); }     \
  };
KAVET_PROXY_SCALAR(int32_t, SetInt32, GetInt32)
KAVET_PROXY_SCALAR(int64_t, SetInt64, GetInt64)
KAVET_PROXY_SCALAR(uint16_t, SetUInt16, GetUInt16)
KAVET_PROXY_SCALAR(uint8_t, SetUInt8, GetUInt8)
KAVET_PROXY_SCALAR(bool, SetBoolean, GetBoolean)
KAVET_PROXY_SCALAR(double, SetDouble, GetDouble)
KAVET_PROXY_SCALAR(std::string, SetString, GetString)
#undef KAVET_PROXY_SCALAR

template <>
struct TScalar<TWireDateTime> {
  static void Write(dbx::TDBXValue& value, const TWireDateTime& x) { value.SetDateTime(x.Value); }
  static TWireDateTime Read(const dbx::TDBXValue& value) { return {value.GetDateTime()}; }
};

enum class TOutMode : uint8_t { Neutral, Null, NotSent };

template <class T>
struct TInParam {
  const T& Value;
};
template <class T>
struct TOutParam {
  T& Target;
  TOutMode Mode;
};
struct TOutDateTimeParam {
  rtl::TDateTime& Target;
};
template <class T>
struct TVarParam {
  T& Target;
};
struct TStreamParam {
  std::istream* Stream;
};
struct TObjectParam {
  const dbx::TMarshalObject* Object;
};
template <class T>
struct TFreedObjectParam {
  std::unique_ptr<T>& Object;
};
template <class T>
struct TVarObjectParam {
  std::unique_ptr<T>& Object;
};
template <class T>
struct TOutObjectParam {
  std::unique_ptr<T>& Object;
};
template <class T>
struct TOutCopiedObjectParam {
  std::unique_ptr<T>& Object;
};
struct TNullParam {};

template <class T>
TInParam<T> In(const T& value) {
  return {value};
}
inline TInParam<TWireDateTime> InDateTime(const TWireDateTime& value) { return {value}; }
// The stream is read whole from its start; the caller keeps it.
inline TStreamParam InStream(std::istream* stream) { return {stream}; }
// Marshalled; the caller keeps the object. nullptr travels as null.
inline TObjectParam InObject(const dbx::TMarshalObject* object) { return {object}; }
// Marshalled, then freed (the variable is reset).
template <class T>
TFreedObjectParam<T> InObjectFreed(std::unique_ptr<T>& object) {
  return {object};
}
inline TNullParam Null() { return {}; }
// Sent with the neutral value (0, false, empty text), read back.
template <class T>
TOutParam<T> Out(T& target) {
  return {target, TOutMode::Neutral};
}
// Sent as null, read back.
template <class T>
TOutParam<T> OutAsNull(T& target) {
  return {target, TOutMode::Null};
}
// Not written (the position keeps what the list holds), read back.
template <class T>
TOutParam<T> OutNotSent(T& target) {
  return {target, TOutMode::NotSent};
}
inline TOutDateTimeParam OutDateTime(rtl::TDateTime& target) { return {target}; }
template <class T>
TVarParam<T> Var(T& target) {
  return {target};
}
// Marshalled and freed; receives the server's object.
template <class T>
TVarObjectParam<T> VarObjectFreed(std::unique_ptr<T>& object) {
  return {object};
}
// Sent as null; receives the server's object.
template <class T>
TOutObjectParam<T> OutObject(std::unique_ptr<T>& object) {
  return {object};
}

// Not written (the position keeps what the list holds); receives a new T
// copied from the server's object, as TCopiedObjectResult<T> does.
template <class T>
TOutCopiedObjectParam<T> OutCopiedObject(std::unique_ptr<T>& object) {
  return {object};
}

// The object at the position, copied into a new T; the received one is
// freed, also when the copy fails.
template <class T>
std::unique_ptr<T> CopyOfObjectParameter(IDbxCommandEx& command, std::size_t index) {
  const std::unique_ptr<T> received = command.GetObjectParameterAs<T>(index);
  if (!received) {
    throw rtl::Exception(rtl::Format("the answer holds no %s", T::StaticClassInfo().ClassName()));
  }
  auto copy = std::make_unique<T>();
  copy->CopyFrom(*received);
  return copy;
}

// --- writing before the call ---

template <class T>
void WriteParameter(IDbxCommandEx&, dbx::TDBXParameterList& list, std::size_t index,
                    const TInParam<T>& p) {
  TScalar<T>::Write(list[index].Value(), p.Value);
}
template <class T>
void WriteParameter(IDbxCommandEx&, dbx::TDBXParameterList& list, std::size_t index,
                    const TOutParam<T>& p) {
  if (p.Mode == TOutMode::Neutral) {
    TScalar<T>::Write(list[index].Value(), T{});
  } else if (p.Mode == TOutMode::Null) {
    list[index].Value().SetNull();
  }
}
inline void WriteParameter(IDbxCommandEx&, dbx::TDBXParameterList& list, std::size_t index,
                           const TOutDateTimeParam&) {
  list[index].Value().SetDateTime(0);
}
template <class T>
void WriteParameter(IDbxCommandEx&, dbx::TDBXParameterList& list, std::size_t index,
                    const TVarParam<T>& p) {
  TScalar<T>::Write(list[index].Value(), p.Target);
}
void WriteParameter(IDbxCommandEx&, dbx::TDBXParameterList& list, std::size_t index,
                    const TStreamParam& p);
inline void WriteParameter(IDbxCommandEx& command, dbx::TDBXParameterList&, std::size_t index,
                           const TObjectParam& p) {
  command.SetObjectParameter(index, p.Object);
}
template <class T>
void WriteParameter(IDbxCommandEx& command, dbx::TDBXParameterList&, std::size_t index,
                    const TFreedObjectParam<T>& p) {
  command.SetObjectParameter(index, true, p.Object);
}
template <class T>
void WriteParameter(IDbxCommandEx& command, dbx::TDBXParameterList&, std::size_t index,
                    const TVarObjectParam<T>& p) {
  command.SetObjectParameter(index, true, p.Object);
}
template <class T>
void WriteParameter(IDbxCommandEx&, dbx::TDBXParameterList& list, std::size_t index,
                    const TOutObjectParam<T>&) {
  list[index].Value().SetNull();
}
template <class T>
void WriteParameter(IDbxCommandEx&, dbx::TDBXParameterList&, std::size_t,
                    const TOutCopiedObjectParam<T>&) {}
inline void WriteParameter(IDbxCommandEx&, dbx::TDBXParameterList& list, std::size_t index,
                           const TNullParam&) {
  list[index].Value().SetNull();
}

// --- reading after the call (in parameters read nothing) ---

template <class P>
void ReadParameter(IDbxCommandEx&, dbx::TDBXParameterList&, std::size_t, const P&) {}
template <class T>
void ReadParameter(IDbxCommandEx&, dbx::TDBXParameterList& list, std::size_t index,
                   const TOutParam<T>& p) {
  p.Target = TScalar<T>::Read(list.At(index));
}
inline void ReadParameter(IDbxCommandEx&, dbx::TDBXParameterList& list, std::size_t index,
                          const TOutDateTimeParam& p) {
  p.Target = list.At(index).GetDateTime();
}
template <class T>
void ReadParameter(IDbxCommandEx&, dbx::TDBXParameterList& list, std::size_t index,
                   const TVarParam<T>& p) {
  p.Target = TScalar<T>::Read(list.At(index));
}
template <class T>
void ReadParameter(IDbxCommandEx& command, dbx::TDBXParameterList&, std::size_t index,
                   const TVarObjectParam<T>& p) {
  p.Object = command.GetObjectParameterAs<T>(index);
}
template <class T>
void ReadParameter(IDbxCommandEx& command, dbx::TDBXParameterList&, std::size_t index,
                   const TOutObjectParam<T>& p) {
  p.Object = command.GetObjectParameterAs<T>(index);
}
template <class T>
void ReadParameter(IDbxCommandEx& command, dbx::TDBXParameterList&, std::size_t index,
                   const TOutCopiedObjectParam<T>& p) {
  p.Object = CopyOfObjectParameter<T>(command, index);
}

// --- results ---

template <class R>
struct TResultTraits {
  using Type = R;
  static void WriteNeutral(dbx::TDBXParameterList& list, std::size_t index) {
    TScalar<R>::Write(list[index].Value(), R{});
  }
  static R Read(IDbxCommandEx&, dbx::TDBXParameterList& list, std::size_t index) {
    return TScalar<R>::Read(list.At(index));
  }
};
template <>
struct TResultTraits<void> {
  using Type = void;
  static void WriteNeutral(dbx::TDBXParameterList&, std::size_t) {}
  static void Read(IDbxCommandEx&, dbx::TDBXParameterList&, std::size_t) {}
};
template <>
struct TResultTraits<TDateTimeResult> {
  using Type = rtl::TDateTime;
  static void WriteNeutral(dbx::TDBXParameterList& list, std::size_t index) {
    list[index].Value().SetDateTime(0);
  }
  static rtl::TDateTime Read(IDbxCommandEx&, dbx::TDBXParameterList& list, std::size_t index) {
    return list.At(index).GetDateTime();
  }
};
template <>
struct TResultTraits<TStreamResult> {
  using Type = std::unique_ptr<std::stringstream>;
  static void WriteNeutral(dbx::TDBXParameterList& list, std::size_t index) {
    list[index].Value().SetNull();
  }
  // The value keeps its own stream; the caller gets a copy of its own, so
  // the next execution cannot free what the caller still reads.
  static Type Read(IDbxCommandEx& command, dbx::TDBXParameterList& list, std::size_t index) {
    // Missing or null: a stream answer is required, so say whose it was.
    if (index >= list.Count() || list.At(index).GetStream() == nullptr) {
      throw rtl::EInvalidOpException(command.GetCommandText() + " returned no stream");
    }
    return TKavetDSCommonMethods::ReadEntireStream(list.At(index).GetStream());
  }
};
template <class T>
struct TResultTraits<TObjectResult<T>> {
  using Type = std::unique_ptr<T>;
  static void WriteNeutral(dbx::TDBXParameterList& list, std::size_t index) {
    list[index].Value().SetNull();
  }
  static Type Read(IDbxCommandEx& command, dbx::TDBXParameterList&, std::size_t index) {
    return command.GetObjectParameterAs<T>(index);
  }
};
template <class T>
struct TResultTraits<TFreeOnExecuteResult<T>> {
  using Type = T*;
  static void WriteNeutral(dbx::TDBXParameterList& list, std::size_t index) {
    list[index].Value().SetNull();
  }
  static Type Read(IDbxCommandEx& command, dbx::TDBXParameterList&, std::size_t index) {
    return command.template GetObjectParameterFreeOnExecuteAs<T>(index);
  }
};

template <class T, class Where>
struct TResultTraits<TCopiedObjectResult<T, Where>> {
  using Type = std::unique_ptr<T>;
  static void WriteNeutral(dbx::TDBXParameterList& list, std::size_t index) {
    list[index].Value().SetNull();
  }
  static Type Read(IDbxCommandEx& command, dbx::TDBXParameterList&, std::size_t index) {
    if constexpr (std::is_void_v<Where>) {
      return CopyOfObjectParameter<T>(command, index);
    } else {
      try {
        return CopyOfObjectParameter<T>(command, index);
      } catch (const std::exception& e) {
        throw rtl::EInvalidOperation(rtl::Format("Exception in %s:\r%s", Where::Name, e.what()));
      }
    }
  }
};

// --- taking and releasing the command ---

template <class Source>
std::shared_ptr<IDbxCommandEx> TakeCommand(Source& source, const TServerMethodRow& row,
                                           const std::string& log_name) {
  if constexpr (requires { source.CheckCommand(row.ServerMethod, row.Worker, log_name); }) {
    return source.CheckCommand(row.ServerMethod, row.Worker, log_name);
  } else {
    std::shared_ptr<IDbxCommandEx> command;
    source.PrepareCommand(row.ServerMethod, row.Worker, command);
    return command;
  }
}

template <class Source>
class TCommandRelease {
 public:
  TCommandRelease(Source& source, std::shared_ptr<IDbxCommandEx> command)
      : source_(source), command_(std::move(command)) {}
  ~TCommandRelease() { source_.ReleaseCommand(command_); }
  TCommandRelease(const TCommandRelease&) = delete;
  TCommandRelease& operator=(const TCommandRelease&) = delete;

 private:
  Source& source_;
  std::shared_ptr<IDbxCommandEx> command_;
};

}  // namespace proxy

// One server-method call with a log name for the pending-call record.
template <class R = void, class Source, class... P>
typename proxy::TResultTraits<R>::Type CallServerMethodLogged(Source& source,
                                                              const TServerMethodRow& row,
                                                              const std::string& log_name,
                                                              const P&... params) {
  std::shared_ptr<IDbxCommandEx> command = proxy::TakeCommand(source, row, log_name);
  proxy::TCommandRelease<Source> release(source, command);
  dbx::TDBXParameterList& list = command->GetParameters();
  constexpr std::size_t count = sizeof...(P);
  // The previous call's result stays out of this call's request.
  list.SetCount(count);
  std::size_t index = 0;
  (proxy::WriteParameter(*command, list, index++, params), ...);
  if (row.ResultSentNeutral) {
    proxy::TResultTraits<R>::WriteNeutral(list, count);
  }
  command->ExecuteUpdate();
  index = 0;
  (proxy::ReadParameter(*command, list, index++, params), ...);
  return proxy::TResultTraits<R>::Read(*command, list, count);
}

// One server-method call without a log name.
template <class R = void, class Source, class... P>
typename proxy::TResultTraits<R>::Type CallServerMethod(Source& source, const TServerMethodRow& row,
                                                        const P&... params) {
  return CallServerMethodLogged<R>(source, row, std::string(), params...);
}

}  // namespace kavet
