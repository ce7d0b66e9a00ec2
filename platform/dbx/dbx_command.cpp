/*
 * Checks a command's type and text once, remembers that in prepared_ until either changes, and
 * hands text and parameters to the connection.
 */
#include "platform/dbx/dbx_command.h"

#include "platform/dbx/dbx_errors.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace dbx {

TDBXCommand::TDBXCommand(std::shared_ptr<TDBXConnection> connection)
    : connection_(std::move(connection)) {}

TDBXCommand::~TDBXCommand() = default;

void TDBXCommand::SetCommandType(std::string value) {
  command_type_ = std::move(value);
  prepared_ = false;
}

void TDBXCommand::SetText(std::string value) {
  text_ = std::move(value);
  prepared_ = false;
}

void TDBXCommand::Prepare() {
  if (!rtl::SameTextAscii(command_type_, kServerMethodCommandType)) {
    throw TDBXError(rtl::Format("Unsupported command type \"%s\"", command_type_));
  }
  std::size_t dot = text_.find('.');
  // Both sides of the first dot need text: ".Run" and "TMath." fail, while "A.B.C" passes.
  if (dot == std::string::npos || dot == 0 || dot + 1 == text_.size()) {
    throw TDBXError(rtl::Format("Command text \"%s\" is not of the form Class.Method", text_));
  }
  // Tested only while preparing; for a command already prepared, the connection's Execute makes
  // the same test.
  if (!connection_ || !connection_->IsOpen()) {
    throw EDBXConnectionClosed("The connection is closed");
  }
  prepared_ = true;
}

void TDBXCommand::ExecuteUpdate() {
  free_on_execute_.clear();
  if (!prepared_) {
    Prepare();
  }
  connection_->Execute(text_, parameters_);
}

void TDBXCommand::Close() {
  free_on_execute_.clear();
  prepared_ = false;
}

}  // namespace dbx
