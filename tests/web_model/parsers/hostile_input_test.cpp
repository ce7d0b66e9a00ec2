// Nothing a client sends crashes a parser or leaks through as anything but a
// refusal or a parse error: every parser, every method, every member it may
// read holding each kind of awkward value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/json_parser.h"
#include "web_model/input_data/input_data_exceptions.h"
#include "web_model/parser_factory/web_method_input_data_parser_factory.h"

namespace kavet {
namespace {

using web::TMethodType;

// Every member name that some parser or reader looks at.
constexpr const char* kMemberNames[] = {
    "absDaysCount",
    "absDosVerNo",
    "absId",
    "absIdx",
    "absReasonId",
    "absStatus",
    "absenceId",
    "absid",
    "addFieldId",
    "altmanager",
    "appDateBefore",
    "atDate",
    "atMonth",
    "byDocument",
    "campaignFormId",
    "companyName",
    "contentBytesB64",
    "currentPassword",
    "data",
    "digestTime",
    "docDate",
    "docTypeId",
    "docTypes",
    "document",
    "documentDate",
    "documentId",
    "documentNo",
    "documentPath",
    "documentType",
    "documents",
    "elementId",
    "elementName",
    "elementType",
    "empAddFields",
    "empCampaignCategories",
    "empDocId",
    "empFormAnswers",
    "empId",
    "empIds",
    "empIdx",
    "employeeId",
    "entityData",
    "eventType",
    "extId",
    "fileName",
    "filter",
    "filterData",
    "forMonth",
    "fromDate",
    "gdprCategory",
    "getCampaignFormId",
    "getRelatedEntities",
    "hasScanningRole",
    "hrEmpId",
    "id",
    "includeAllManagers",
    "includeDeleted",
    "includeDocument",
    "includeStatuses",
    "includeSubUnits",
    "intParam",
    "isManager",
    "isScanned",
    "isUserUploaded",
    "itemId",
    "itemName",
    "itemName2",
    "langId",
    "lbrRelDocId",
    "listId",
    "managerFilter",
    "managerId",
    "managerName",
    "managerOptions",
    "maxLevel",
    "messageId",
    "month",
    "msgBg",
    "msgEn",
    "msgKind",
    "newPassword",
    "notes",
    "options",
    "originalFileDateTime",
    "originalFileName",
    "ownForms",
    "pageNo",
    "pageSize",
    "paidStatusFilter",
    "paidTo",
    "param4",
    "parameters",
    "paswd",
    "performanceReviewUrl",
    "periodFilter",
    "personId",
    "portalUrl",
    "pwdMode",
    "quitDateAfter",
    "replEmpId",
    "replEmployeeId",
    "requestDate",
    "requestId",
    "requestNo",
    "requestSubType",
    "requestType",
    "restId",
    "restId2",
    "roleId",
    "sendImmediately",
    "senderEmpId",
    "serialId",
    "signDate",
    "signStatus",
    "signType",
    "signedDocsFilter",
    "signerId",
    "signingPriority",
    "status",
    "statusFilter",
    "statusTime",
    "strValue",
    "subUnitLimit",
    "substEmpId",
    "substOptions",
    "sumIds",
    "templateId",
    "timeStampToken",
    "toDate",
    "typeFilter",
    "unitId",
    "unitsFilter",
    "usedElementInCampaign",
    "userId",
    "userName",
    "validateOptions",
    "value",
    "year",
};

constexpr const char* kValues[] = {
    "null",
    "true",
    "false",
    "0",
    "-1",
    "1",
    "2147483647",
    "2147483648",
    "-2147483649",
    "1.5",
    "1e308",
    "\"\"",
    "\" \"",
    "\"x\"",
    "\"-1\"",
    "\"$FFFFFFFF\"",
    "\"1,,2\"",
    "\",\"",
    "\"2024-02-30\"",
    "\"9999-12-31T23:59:59.999-23:59\"",
    "\"\\u0000\"",
    "[]",
    "[null]",
    "[{}]",
    "[[1]]",
    "[\"x\"]",
    "{}",
    "{\"id\":{}}",
    "{\"msgBg\":[],\"msgEn\":{}}",
};

// Two objects per value: every member holding it, after a valid
// application and database, and the same without them.
std::vector<json::Value> HostileInputs() {
  std::vector<json::Value> inputs;
  for (const char* value : kValues) {
    std::string members;
    for (const char* name : kMemberNames) {
      members += std::string(",\"") + name + "\":" + value;
    }
    inputs.push_back(json::Parse(R"({"appId":"A","dbAlias":"1")" + members + "}"));
    inputs.push_back(json::Parse("{" + members.substr(1) + "}"));
  }
  inputs.push_back(json::Value::NewObject());
  inputs.push_back(json::Parse("[]"));
  inputs.push_back(json::Parse("\"text\""));
  return inputs;
}

TEST(HostileInputTest, ParsersRefuseOrRaiseTheirOwnError) {
  TWebMethodInputDataParserFactory& factory = GetWebMethodInputDataParserFactory();
  const std::vector<json::Value> inputs = HostileInputs();
  int refused = 0;
  int raised = 0;
  for (const TWebMethodBaseInputDataClass& key : factory.RegisteredClasses()) {
    for (TMethodType method : {TMethodType::mtGet, TMethodType::mtPut, TMethodType::mtPost,
                               TMethodType::mtDelete, TMethodType::mtPatch}) {
      for (const json::Value& input : inputs) {
        std::unique_ptr<TWebMethodBaseInputDataParser> parser;
        try {
          parser = factory.CreateObject(method, key);
        } catch (const EKavetWebMethodException&) {
          break;  // a method the key does not serve
        }
        try {
          refused += parser->Parse(&input, method) ? 0 : 1;
        } catch (const EWebInputDataParseException&) {
          ++raised;
        } catch (const std::exception& e) {
          ADD_FAILURE() << key.ClassName() << " raised " << rtl::ExceptionClassName(e) << ": "
                        << e.what() << " for " << input.ToString().substr(0, 80);
        }
      }
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(raised, 0);
}

}  // namespace
}  // namespace kavet
