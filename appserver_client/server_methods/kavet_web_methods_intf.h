/*
 * Declares the calls that web processors make on the server's web module. Most take one input
 * object by const pointer, while a few take loose numbers or strings. An implementation is made
 * elsewhere and passed ready to the web hub, which stores it and hands it out through
 * GetKavetWebMethods; the hub's other clients are made by the hub itself. Single records and
 * several lists come back as strings, larger sets often as memory streams, and some results as
 * typed objects. No state is declared here.
 */
#pragma once
// The web-module server methods (wire class "TKavetServerWebModuleMethods"):
// login and initialisation of web users, generic data and entity access,
// lists, e-mail messages, e-dossier and employee documents, performance
// scoring and HR requests. Input objects stay with the caller; object and
// stream results belong to the caller.

#include <cstdint>
#include <memory>
#include <string>

#include "appserver_client/io_objects/login_data.h"
#include "appserver_client/io_objects/object_list.h"
#include "appserver_client/io_objects/portal_methods_io.h"
#include "appserver_client/io_objects/server_methods_io.h"
#include "web_model/input_data/crud_input_data.h"
#include "web_model/input_data/document_input_data.h"
#include "web_model/input_data/eddosier_log.h"
#include "web_model/input_data/emp_hr_request.h"
#include "web_model/input_data/employee_list_input_data.h"
#include "web_model/input_data/input_items.h"
#include "web_model/input_data/kavet_web_info_input_data.h"
#include "web_model/input_data/performance_input_data.h"
#include "web_model/input_data/portal_input_data.h"
#include "web_model/input_data/web_method_input_data.h"
#include "web_model/return_data/employee_data.h"
#include "web_model/return_data/web_method_return_data.h"

namespace kavet {

using TEddosierLogList = TObjectList<TEddosierLog>;

// The const pointers promise that an input object is not changed through them, so a caller may
// fill one and use it for several calls. Login is the exception, because it takes its object by a
// unique_ptr reference and replaces it.
class IKavetWebMethods {
 public:
  // Allows destruction through the interface, which is the type the hub stores.
  virtual ~IKavetWebMethods() = default;

  // ErrorMessage is cleared on entry and receives the server's reason.
  virtual bool CheckVersion(const std::string& ClientVersion, std::string& ErrorMessage) = 0;
  // Takes no input object, unlike the other calls that return a string.
  virtual std::string GetVersion() = 0;
  // LoginData is sent and replaced by the server's login object.
  virtual bool Login(std::unique_ptr<TLoginData>& LoginData, std::string& ErrorMessage) = 0;
  // Takes the general TWebMethodInputData, not the login input of WebLogin, and returns its own
  // result class.
  virtual std::unique_ptr<TWebInitReturnData> WebInit(const TWebMethodInputData* InputData) = 0;
  // Differs from Login in two ways: the input object stays unchanged, and there is no
  // ErrorMessage, so the outcome must be read from the returned object.
  virtual std::unique_ptr<TWebLoginReturnData> WebLogin(const TWebLoginInputData* LoginData) = 0;
  // Sent under the wire id of the object's own class.
  virtual TMemoryStreamPtr GetData(const TWebMethodBaseInputData* InputData) = 0;
  virtual TMemoryStreamPtr GetTemplateFile(const TGetTemplateFileInputData* InputData) = 0;
  virtual TMemoryStreamPtr GetEmailMessagesList(const TGetListEmailMessageInputData* InputData) = 0;
  // Returns a string, whereas the document, list item and HR request saves return an int32_t; the
  // results cannot be handled by one common routine.
  virtual std::string SaveEmailMessage(const TSaveEmailMessageInputData* InputData) = 0;
  // Shares its input class with DeleteEmailMessage. One filled object can therefore fetch a
  // message and then delete it, and the method called is what decides between the two.
  virtual std::string GetEmailMessage(const TGetDeleteEmailMessageInputData* InputData) = 0;
  virtual bool DeleteEmailMessage(const TGetDeleteEmailMessageInputData* InputData) = 0;
  // Takes the same input class as DeleteEddosierDocument, so the compiler does not notice if one
  // is called for the other.
  virtual std::string GetEddosierDocument(const TEddosierDocumentGetDeleteInputData* InputData) = 0;
  // The list arrives as a string, while GetEmailMessagesList and GetEntityList give a stream to
  // read.
  virtual std::string GetEddosierDocumentsList(
      const TEddosierDocumentGetListInputData* InputData) = 0;
  virtual bool DeleteEddosierDocument(const TEddosierDocumentGetDeleteInputData* InputData) = 0;
  virtual int32_t SaveEddosierDocument(const TEddosierDocumentPutInputData* InputData) = 0;
  // The log comes as a typed list, so no text has to be parsed, and the unique_ptr frees the list
  // object when it goes out of scope.
  virtual std::unique_ptr<TEddosierLogList> GetEddosierLog(
      const TGetEddosierLogInputData* InputData) = 0;
  virtual bool SaveEddosierLog(const TEddosierLogPostInputData* InputData) = 0;
  // Returns nothing, so the signature offers no flag to test, unlike SaveEddosierLog.
  virtual void UpdateCloudSigning(const TEDossierCloudSigningPutInputData* InputData) = 0;
  // Finds the document by request and needs its own input class; the one used by
  // GetEddosierDocument does not fit.
  virtual std::string GetEddosierDocumentByRequestId(
      const TGetEddosierDocumentByRequestInputData* InputData) = 0;
  // The database id comes first here but second in DeleteUser, after UserId. As all of these are
  // int32_t, copying the argument order from one call to the other compiles and sends wrong ids.
  virtual TMemoryStreamPtr GetDeletedUsers(int32_t DbId, int32_t AppType) = 0;
  virtual bool DeleteUser(int32_t UserId, int32_t DBId, int32_t AppType) = 0;
  // Pairs with DeleteEmployeeDocument on one input class, in the same way as the e-dossier calls.
  virtual std::string GetEmployeeDocument(const TEmployeeDocumentGetDeleteInputData* InputData) = 0;
  virtual std::string GetEmployeeDocumentsList(
      const TEmployeeDocumentGetListInputData* InputData) = 0;
  virtual bool DeleteEmployeeDocument(const TEmployeeDocumentGetDeleteInputData* InputData) = 0;
  virtual int32_t SaveEmployeeDocument(const TEmployeeDocumentPutInputData* InputData) = 0;
  virtual bool SaveKavetWebModuleInfo(const TKavetWebInfoInputData* InputData) = 0;
  // The returned item belongs to the caller, and DeleteListItem accepts the same input object that
  // was used to fetch it.
  virtual std::unique_ptr<TListItem> GetListItem(const TGetListItemInputData* InputData) = 0;
  virtual int32_t SaveListItem(const TPutListItemInputData* InputData) = 0;
  virtual bool DeleteListItem(const TGetListItemInputData* InputData) = 0;
  // The four entity operations after this one use other input classes: get and delete share one,
  // while saving and counting references each have their own.
  virtual TMemoryStreamPtr GetEntityList(const TCRUDMethodGetListInputData* InputData) = 0;
  virtual std::string GetEntity(const TCRUDMethodGetDelInputData* InputData) = 0;
  virtual std::string SaveEntity(const TCRUDMethodPutPostInputData* InputData) = 0;
  virtual bool DeleteEntity(const TCRUDMethodGetDelInputData* InputData) = 0;
  // Returns a number, not a list of the referring records.
  virtual int32_t GetEntityReferences(const TCRUDMethodReferencesInputData* InputData) = 0;
  virtual std::string GetSelection(const TGetSelectionInputData* InputData) = 0;
  // Accepts the base input class, as GetData does, so an object of a derived class can be passed
  // without a cast.
  virtual std::string GetRoles(const TWebMethodBaseInputData* InputData) = 0;
  virtual TMemoryStreamPtr GetUnitManagers(const TGetUnitManagersInputData* InputData) = 0;
  // The score is a double; storing it in an integer would drop the fraction, turning 4.75 into 4.
  virtual double SaveFormScore(const TCalculateFormScoreInputData* InputData) = 0;
  virtual double SaveFormScoreCategory(const TCalculateFormScoreCategoryInputData* InputData) = 0;
  virtual int32_t SaveCategoryAnswers(const TCategoryAnswersInputData* InputData) = 0;
  virtual bool IsElementEditable(const TElementWebInputData* InputData) = 0;
  virtual std::string GetEDocsToSign(const TEDocsToSignInputData* AInputData) = 0;
  // Four int32_t values precede the flag, so their order has to be checked by eye: unit, database,
  // language, manager type.
  virtual std::string GetEmployeesAndManagers(int32_t UnitId, int32_t ADbId, int32_t LangId,
                                              int32_t ManagerType, bool IncludeSubUnits) = 0;
  virtual std::unique_ptr<TEmployeesCollection> GetEmployeesWithAdditionalMails(
      const TGetEmployeesInputData* InputData) = 0;
  // Makes no server call: always raises "Dummy method, do not use!".
  virtual TMemoryStreamPtr GetEmpHRRequests(const TGetEmpHRRequestsInputData* InputData) = 0;
  // Fetching and deleting an HR request share one input class, while saving needs another.
  virtual std::unique_ptr<TEmpHRRequest> GetEmpHRRequestItem(
      const TGetDelEmpHRRequestInputData* InputData) = 0;
  virtual bool DeleteEmpHRRequestItem(const TGetDelEmpHRRequestInputData* InputData) = 0;
  virtual int32_t SaveEmpHRRequestItem(const TPutPostEmpHRRequestInputData* InputData) = 0;
};

}  // namespace kavet
