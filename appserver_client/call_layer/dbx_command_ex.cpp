/*
 * Runs one server method through a prepared command, either on the calling thread or on a worker
 * thread while the caller keeps running its callback. The constructor prepares the command; the
 * parameters are then filled, ExecuteUpdate runs it, and results are read from the same parameter
 * list. Objects cross that list as JSON, marshalled on the way in and unmarshalled on the way out.
 * A lost connection and other server errors reach the caller as the same two exception classes in
 * either mode.
 */
#include "appserver_client/call_layer/dbx_command_ex.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

#include "appserver_client/call_layer/error_filter.h"
#include "appserver_client/call_layer/kavet_client_exceptions.h"
#include "platform/dbx/dbx_errors.h"
#include "platform/rtl/exceptions.h"

namespace kavet {

namespace {

// The wait sleeps before it first looks at the flag, so even a call that ends after 1 ms holds the
// caller for about 50 ms.
constexpr auto kWaitStep = std::chrono::milliseconds(50);

}  // namespace

void RaiseObjectParameterClass(std::size_t Index, const std::string& Expected,
                               const std::string& Found) {
  throw dbx::EConversionError("Cannot unmarshal parameter " + std::to_string(Index) +
                              ": expected " + Expected + ", found " + Found);
}

TDbxCommandEx::TDbxCommandEx(const std::string& ServerClassName, const std::string& CommandName,
                             TProcessMessagesDelegate OnCommandExecuting,
                             const std::shared_ptr<dbx::TDBXConnection>& Connection)
    : FOnCommandExecuting(std::move(OnCommandExecuting)) {
  if (!Connection) {
    RaiseArgumentNil("Connection");
  }
  FCommand = Connection->CreateCommand();
  FCommand->SetCommandType(dbx::kServerMethodCommandType);
  FCommand->SetText(ServerClassName + "." + CommandName);
  FCommand->Prepare();
}

void TDbxCommandEx::ExecuteUpdate() {
  if (FOnCommandExecuting) {
    ExecuteInBackground();
    return;
  }
  try {
    FCommand->ExecuteUpdate();
  } catch (const dbx::EDBXConnectionClosed&) {
    // Kept apart from the general case so that callers can tell a lost connection by its class;
    // the text is fixed, not the server's.
    throw TKavetClientConnectionException(kLostConnectionMessage);
  } catch (const std::exception& e) {
    throw rtl::Exception(ExtractErrorMessage(rtl::ExceptionMessage(e)));
  }
}

void TDbxCommandEx::ExecuteInBackground() {
  // The worker writes the error before it sets the flag (release); the
  // waiting thread reads the flag (acquire) before the error.
  struct {
    std::string sSrvError;
    bool bFailed = false;
    bool bLost = false;
    std::atomic<bool> bExecuted{false};
  } record;
  // The worker uses this frame's record and this object, so the function must not return before
  // join().
  std::thread worker([this, &record] {
    try {
      FCommand->ExecuteUpdate();
    } catch (const dbx::EDBXConnectionClosed&) {
      record.bLost = true;
    } catch (const std::exception& e) {
      record.sSrvError = rtl::ExceptionMessage(e);
      record.bFailed = true;
    } catch (...) {
      // An exception leaving the thread function would end the process through std::terminate, so
      // those outside std::exception are caught too.
      record.sSrvError = "Unknown error in the background call";
      record.bFailed = true;
    }
    record.bExecuted.store(true, std::memory_order_release);
  });
  // A callback that raises must not end the wait: the worker still uses the
  // command, and the caller's guard would be released under it.
  std::exception_ptr callback_failure;
  do {
    std::this_thread::sleep_for(kWaitStep);
    // After its first failure the callback is not called again, but the loop goes on until the
    // worker has finished.
    if (!callback_failure) {
      try {
        FOnCommandExecuting(false);
      } catch (...) {
        callback_failure = std::current_exception();
      }
    }
  } while (!record.bExecuted.load(std::memory_order_acquire));
  worker.join();
  // The callback's own exception wins over the outcome of the call: the caller gets it even when
  // the server call succeeded.
  if (callback_failure) {
    std::rethrow_exception(callback_failure);
  }
  if (record.bLost) {
    throw TKavetClientConnectionException(kLostConnectionMessage);
  }
  // A failure without a text is still a failure.
  if (record.bFailed) {
    throw rtl::Exception(ExtractErrorMessage(record.sSrvError));
  }
}

std::unique_ptr<dbx::TMarshalObject> TDbxCommandEx::GetObjectParameter(std::size_t Index) {
  const dbx::TDBXValue& value = FCommand->GetParameters().At(Index);
  if (value.IsNull()) {
    return nullptr;
  }
  const json::Value* json = value.GetJSONValue();
  // Null has two forms, a null parameter value and a value holding JSON null; both give nullptr.
  if (json == nullptr || json->IsNull()) {
    return nullptr;
  }
  return dbx::TJSONUnMarshal().Unmarshal(*json);
}

dbx::TMarshalObject* TDbxCommandEx::GetObjectParameterFreeOnExecute(std::size_t Index) {
  return FCommand->FreeOnExecute(GetObjectParameter(Index));
}

void TDbxCommandEx::SetObjectParameter(std::size_t Index, const dbx::TMarshalObject* Obj) {
  dbx::TDBXValue& value = FCommand->GetParameters().Parameter(Index).Value();
  if (Obj == nullptr) {
    value.SetNull();
    return;
  }
  value.SetJSONValue(dbx::TJSONMarshal().Marshal(Obj));
}

}  // namespace kavet
