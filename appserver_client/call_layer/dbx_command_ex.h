#pragma once
// One prepared server-method command ("Class.Method") of a connection.
//
// A command made with a wait callback runs in the background: a worker
// thread executes it while the calling thread wakes every 50 ms to run the
// callback, until the worker has ended. Without a callback it runs on the
// calling thread. In both modes a failure reaches the caller as a plain
// rtl::Exception whose message is the server's text through the error filter;
// a connection closed or lost while the call ran (its call timeout among the
// causes) as the lost-connection error, TKavetClientConnectionException.

#include <cstddef>
#include <memory>
#include <string>

#include "appserver_client/io_objects/server_methods_io.h"
#include "core/shared/shared_types.h"
#include "platform/dbx/dbx_command.h"
#include "platform/dbx/json_marshal.h"

namespace kavet {

class IDbxCommandEx {
 public:
  virtual ~IDbxCommandEx() = default;

  // The parameters by position from 0.
  virtual dbx::TDBXParameterList& GetParameters() = 0;
  virtual void ExecuteUpdate() = 0;
  // The object held by a parameter, unmarshalled; nullptr for null. The
  // caller owns it.
  virtual std::unique_ptr<dbx::TMarshalObject> GetObjectParameter(std::size_t Index) = 0;
  // The same, but the command keeps the object and frees it at its next
  // execution or when it closes; the caller must not keep it beyond that.
  virtual dbx::TMarshalObject* GetObjectParameterFreeOnExecute(std::size_t Index) = 0;
  // Marshals the object into the parameter; nullptr sets it to null.
  virtual void SetObjectParameter(std::size_t Index, const dbx::TMarshalObject* Obj) = 0;
  // The wire class name, a point and the method name.
  virtual std::string GetCommandText() const = 0;

  // Typed forms of the above. A result of another class raises
  // dbx::EConversionError.
  template <class T>
  std::unique_ptr<T> GetObjectParameterAs(std::size_t Index);
  template <class T>
  T* GetObjectParameterFreeOnExecuteAs(std::size_t Index);
  // With FreeObject the object is freed once marshalled and Obj is reset.
  template <class T>
  void SetObjectParameter(std::size_t Index, bool FreeObject, std::unique_ptr<T>& Obj) {
    SetObjectParameter(Index, Obj.get());
    if (FreeObject) {
      Obj.reset();
    }
  }
};

class TDbxCommandEx : public IDbxCommandEx {
 public:
  // Creates the command on the connection, sets its type and its text
  // "ServerClassName.CommandName" and prepares it. A null callback makes a
  // command that runs on the calling thread.
  TDbxCommandEx(const std::string& ServerClassName, const std::string& CommandName,
                TProcessMessagesDelegate OnCommandExecuting,
                const std::shared_ptr<dbx::TDBXConnection>& Connection);

  dbx::TDBXParameterList& GetParameters() override { return FCommand->GetParameters(); }
  void ExecuteUpdate() override;
  std::unique_ptr<dbx::TMarshalObject> GetObjectParameter(std::size_t Index) override;
  dbx::TMarshalObject* GetObjectParameterFreeOnExecute(std::size_t Index) override;
  void SetObjectParameter(std::size_t Index, const dbx::TMarshalObject* Obj) override;
  std::string GetCommandText() const override { return FCommand->GetText(); }
  bool RunsInBackground() const noexcept { return static_cast<bool>(FOnCommandExecuting); }

 private:
  void ExecuteInBackground();

  std::unique_ptr<dbx::TDBXCommand> FCommand;
  TProcessMessagesDelegate FOnCommandExecuting;
};

// Raises dbx::EConversionError "Cannot unmarshal parameter N: expected T, found C".
[[noreturn]] void RaiseObjectParameterClass(std::size_t Index, const std::string& Expected,
                                            const std::string& Found);

template <class T>
std::unique_ptr<T> IDbxCommandEx::GetObjectParameterAs(std::size_t Index) {
  T::StaticClassInfo();  // known to the unmarshaller before the first result
  std::unique_ptr<dbx::TMarshalObject> object = GetObjectParameter(Index);
  if (object && dynamic_cast<T*>(object.get()) == nullptr) {
    RaiseObjectParameterClass(Index, T::StaticClassInfo().ClassName(), object->ClassName());
  }
  return std::unique_ptr<T>(static_cast<T*>(object.release()));
}

template <class T>
T* IDbxCommandEx::GetObjectParameterFreeOnExecuteAs(std::size_t Index) {
  T::StaticClassInfo();
  dbx::TMarshalObject* object = GetObjectParameterFreeOnExecute(Index);
  if (object != nullptr && dynamic_cast<T*>(object) == nullptr) {
    RaiseObjectParameterClass(Index, T::StaticClassInfo().ClassName(), object->ClassName());
  }
  return static_cast<T*>(object);
}

}  // namespace kavet
