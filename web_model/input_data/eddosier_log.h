#pragma once
// One entry of the electronic employee file's audit log, as the portal posts
// it.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/dbx/json_marshal.h"
#include "platform/json/json_value.h"
#include "platform/rtl/datetime.h"
#include "platform/web/method_type.h"
#include "web_model/input_data/web_event_message.h"

namespace kavet {

class TEddosierLog : public dbx::TMarshalObject {
  DBX_CLASS(TEddosierLog, dbx::TMarshalObject)
 public:
  TEddosierLog() : FData(std::make_unique<TWebEventMessage>()) {}

  int32_t FId = 0;
  std::string FRequestId;
  int32_t FEmpId = 0;
  std::unique_ptr<TWebEventMessage> FData;  // owned, made with the entry
  std::string FTimeStampToken;
  int32_t FAbsenceId = 0;
  int32_t FEventType = 0;
  int32_t FLbrRelDocId = 0;
  int32_t FDocumentId = 0;
  int32_t FEmpDocId = 0;
  int32_t FDocumentType = 0;
  int32_t FDocType = 0;
  int32_t FPersonId = 0;
  rtl::TDateTime FCts = 0;
  rtl::TDateTime FMts = 0;
  std::string FCu;
  std::string FMu;
  std::string FPreservets;

  // "empId", "eventType" and the message in "data" are required (a missing
  // "data" raises EWebInputDataParseException); when they are read, the
  // optional members follow and the result is true.
  bool Parse(const json::Value& JsonValue, web::TMethodType MethodType);
  // "requestId" null when empty; "documentType" the document's type, else
  // the portal's number of the employee document's type, else null;
  // "timeStampToken" only when not empty; "cts" and "mts" only when set.
  json::Value ToJson() const;
};

}  // namespace kavet
