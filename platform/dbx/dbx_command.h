#pragma once
// Server-method commands: command type "DataSnap.ServerMethod", text
// "Class.Method", parameters by position. ExecuteUpdate sends the parameters
// that are set, and the parameters the server method wrote (out, var and
// result positions) replace the local ones. A server error arrives as a
// TDBXError whose message is the server's text as sent.

#include <memory>
#include <string>
#include <vector>

#include "platform/dbx/dbx_connection.h"
#include "platform/dbx/dbx_value.h"

namespace dbx {

inline constexpr const char* kServerMethodCommandType = "DataSnap.ServerMethod";

class TDBXCommand {
 public:
  explicit TDBXCommand(std::shared_ptr<TDBXConnection> connection);
  ~TDBXCommand();

  const std::string& GetCommandType() const noexcept { return command_type_; }
  void SetCommandType(std::string value);
  const std::string& GetText() const noexcept { return text_; }
  void SetText(std::string value);

  // Checks the type and the "Class.Method" form of the text (TDBXError).
  void Prepare();
  bool IsPrepared() const noexcept { return prepared_; }

  TDBXParameterList& GetParameters() noexcept { return parameters_; }
  TDBXParameterList& Parameters() noexcept { return parameters_; }

  // Frees the objects of the free-on-execute list, then runs the call
  // (preparing it first when needed).
  void ExecuteUpdate();

  // The command frees the object at its next execution or when it closes;
  // the returned pointer stays valid until then.
  template <typename T>
  T* FreeOnExecute(std::unique_ptr<T> object) {
    T* raw = object.get();
    if (raw != nullptr) {
      free_on_execute_.push_back(std::shared_ptr<void>(std::move(object)));
    }
    return raw;
  }
  std::size_t FreeOnExecuteCount() const noexcept { return free_on_execute_.size(); }

  // Frees the free-on-execute list; the command may be prepared again.
  void Close();

 private:
  std::shared_ptr<TDBXConnection> connection_;
  std::string command_type_ = kServerMethodCommandType;
  std::string text_;
  bool prepared_ = false;
  TDBXParameterList parameters_;
  std::vector<std::shared_ptr<void>> free_on_execute_;
};

}  // namespace dbx
