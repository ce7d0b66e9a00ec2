/*
 * Holds the input of the document, signing and log routes as plain public fields with defaults, so
 * a field that is not filled keeps a defined value. The inputs tied to one employee derive from
 * TWebMethodEmpIdInputData, while cloud signing and multi-signing start from TWebMethodInputData.
 * An input that carries a posted record creates it in its constructor and owns it through a
 * unique_ptr, so the record can be parsed into at once and the input can be moved but not copied.
 */
#pragma once
// The input data of the electronic employee file (documents, signing, log)
// and of the employee document store.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/datetime.h"
#include "web_model/input_data/eddosier_document.h"
#include "web_model/input_data/eddosier_log.h"
#include "web_model/input_data/employee_document.h"
#include "web_model/input_data/web_method_input_data.h"

namespace kavet {

// Selects by date range, document types and signed state. A new object has both dates 0 and no
// types.
class TEDocsToSignInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TEDocsToSignInputData, TWebMethodEmpIdInputData)
 public:
  rtl::TDateTime FFromDate = 0;
  rtl::TDateTime FToDate = 0;
  int32_t FSignedDocsFilter = 0;
  std::vector<int32_t> FDocTypes;
  bool FHasScanningRole = false;
  bool FSigningPriority = false;
};

class TEddosierDocumentGetDeleteInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TEddosierDocumentGetDeleteInputData, TWebMethodEmpIdInputData)
 public:
  int32_t FEddosierDocumentId = 0;
  bool FIncludeDocument = false;  // asks for the document content
};

// Also inherits FEddosierDocumentId, which is separate from the FId inside the document: filling
// one does not fill the other.
class TEddosierDocumentPutInputData : public TEddosierDocumentGetDeleteInputData {
  DBX_CLASS(TEddosierDocumentPutInputData, TEddosierDocumentGetDeleteInputData)
 public:
  // The document exists from construction on, so its Parse can be called without a null check
  // until someone moves the pointer out.
  TEddosierDocumentPutInputData() : FEddosierDocument(std::make_unique<TEddosierDocument>()) {}
  std::unique_ptr<TEddosierDocument> FEddosierDocument;  // owned
};

class TEddosierDocumentGetListInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TEddosierDocumentGetListInputData, TWebMethodEmpIdInputData)
 public:
  std::vector<int32_t> FDocTypes;
  rtl::TDateTime FFromDate = 0;
  rtl::TDateTime FToDate = 0;
  bool FIncludeDocument = false;
};

// The entry made here in turn creates its own message, so the whole tree is ready for
// TEddosierLog::Parse.
class TEddosierLogPostInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TEddosierLogPostInputData, TWebMethodEmpIdInputData)
 public:
  TEddosierLogPostInputData() : FEddosierLog(std::make_unique<TEddosierLog>()) {}
  std::unique_ptr<TEddosierLog> FEddosierLog;  // owned
};

class TGetEddosierLogInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TGetEddosierLogInputData, TWebMethodEmpIdInputData)
 public:
  rtl::TDateTime FFromDate = 0;
  rtl::TDateTime FToDate = 0;
  int32_t FEventType = 0;
  int32_t FDocumentType = 0;
  bool FByDocument = false;
};

class TEmployeeDocumentGetDeleteInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TEmployeeDocumentGetDeleteInputData, TWebMethodEmpIdInputData)
 public:
  int32_t FEmployeeDocumentId = 0;
  bool FIncludeDocument = false;
};

class TEmployeeDocumentGetListInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TEmployeeDocumentGetListInputData, TWebMethodEmpIdInputData)
 public:
  std::vector<int32_t> FDocTypes;  // internal types
  rtl::TDateTime FFromDate = 0;
  rtl::TDateTime FToDate = 0;
  bool FIncludeDocument = false;
};

// Derives from the list input, not from the get/delete input.
class TEmployeeDocumentPutInputData : public TEmployeeDocumentGetListInputData {
  DBX_CLASS(TEmployeeDocumentPutInputData, TEmployeeDocumentGetListInputData)
 public:
  // An empty document is made even if nothing is parsed into it later; a non-null pointer does not
  // show that the request carried one.
  TEmployeeDocumentPutInputData() : FEmployeeDocument(std::make_unique<TEmployeeDocument>()) {}
  std::unique_ptr<TEmployeeDocument> FEmployeeDocument;  // owned
};

// The employee id is not filled.
class TGetEddosierDocumentByRequestInputData : public TWebMethodEmpIdInputData {
  DBX_CLASS(TGetEddosierDocumentByRequestInputData, TWebMethodEmpIdInputData)
 public:
  std::string FRequestId;
  std::string FFileName;
};

// Has no employee id of its own; the signature is matched through what the record holds, such as
// its request id.
class TEDossierCloudSigningPutInputData : public TWebMethodInputData {
  DBX_CLASS(TEDossierCloudSigningPutInputData, TWebMethodInputData)
 public:
  TEDossierCloudSigningPutInputData() : FCloudSigningRec(std::make_unique<TCloudSigningRec>()) {}
  std::unique_ptr<TCloudSigningRec> FCloudSigningRec;  // owned
};

// A batch with no common employee or document id: each item is a full put input with its own ids
// and its own document.
class TEddosierMultiSignDocumentPutInputData : public TWebMethodInputData {
  DBX_CLASS(TEddosierMultiSignDocumentPutInputData, TWebMethodInputData)
 public:
  // Starts empty, and the pointers put in it are not checked here. Destroying the input destroys
  // the items and their documents.
  std::vector<std::unique_ptr<TEddosierDocumentPutInputData>> FDocuments;  // owns its items
};

}  // namespace kavet
