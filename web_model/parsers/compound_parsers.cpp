/*
 * Turns one JSON body into the objects its input data holds: status entries, documents to sign, a
 * list item or an HR request. Each Parse runs the base parser first and stops if that returns
 * false, then reads its own members and fills the object reached through Input<>(). A body that
 * does not fit is mostly refused by returning false, but a bad "entityData" element or a missing
 * "documents" array raises EWebInputDataParseException. The input data is filled step by step, so
 * it is complete only once Parse has returned true.
 */
#include "web_model/parsers/compound_parsers.h"

#include "core/crypto/base64.h"
#include "platform/rtl/unicode.h"
#include "web_model/input_data/document_input_data.h"
#include "web_model/input_data/input_data_exceptions.h"
#include "web_model/input_data/portal_input_data.h"
#include "web_model/parsers/member_reads.h"

namespace kavet {

using web::TMethodType;

namespace {

// PUT changes an existing object, POST makes a new one; nothing else saves.
bool IdFitsMethod(int32_t id, TMethodType method) {
  // A negative id fits neither method: -1 is not above 0 for PUT and is not 0 for POST.
  switch (method) {
    case TMethodType::mtPut:
      return id > 0;
    case TMethodType::mtPost:
      return id == 0;
    default:
      return false;
  }
}

// Decodes to bytes, then goes through UTF-16 and back so that the result is valid UTF-8. "w6k="
// gives the bytes C3 A9 and comes out unchanged, while "/w==" gives the single byte FF and comes
// out as U+FFFD. The view called raw points into bytes, so bytes must outlive the conversion.
std::string Base64ToUtf8Text(const std::string& text) {
  const std::vector<uint8_t> bytes = TBase64::Decode(text);
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Bytes that are not UTF-8 become U+FFFD, as a text decoder reads them.
  return rtl::Utf16ToUtf8(rtl::Utf8ToUtf16(raw));
}

}  // namespace

bool TLeaveRequestStatusInputDataParser::Parse(const json::Value* JsonValue,
                                               TMethodType MethodType) {
  if (!TWebMethodInputDataParser::Parse(JsonValue, MethodType)) {
    return false;
  }
  const json::Value* entries = TJsonMemberReader(*JsonValue).Array("entityData");
  // A missing array and an empty one are refused with false; only a bad element raises.
  if (entries == nullptr || entries->Count() == 0) {
    return false;
  }
  auto& input = Input<TLeaveRequestStatusInputData>();
  for (size_t index = 0; index < entries->Count(); ++index) {
    const json::Value& element = entries->Get(index);
    // Throws on every call, so the optionals tested below hold a value by the time they are
    // dereferenced. The index counts from 0: the second element is reported as #1.
    const auto fail = [&](const char* what) {
      throw EWebInputDataParseException(
          rtl::Format("%s: \"entityData\" element #%u %s", ClassName(), index, what));
    };
    if (!element.IsObject()) {
      fail("is not an object");
    }
    const TJsonMemberReader members(element);
    std::optional<int32_t> id = members.Integer("id");
    if (!id) {
      fail("has no integer \"id\"");
    }
    std::optional<int32_t> status = members.Integer("absStatus");
    if (!status) {
      fail("has no integer \"absStatus\"");
    }
    auto entry = std::make_unique<TSetLeaveRequestStatusEntry>();
    entry->FId = *id;
    entry->FAbsStatus = ClientEnum<TEmpAbsStatus>(*status);
    // When no value is read for these two members, the entry keeps what it was constructed with.
    entry->FParam4 = members.Text("param4").value_or(entry->FParam4);
    entry->FDocDate = members.DateTime("docDate").value_or(entry->FDocDate);
    input.FEntries.push_back(std::move(entry));
  }
  return true;
}

bool TEddosierMultiSignDocumentPutInputDataParser::Parse(const json::Value* JsonValue,
                                                         TMethodType MethodType) {
  if (!TWebMethodInputDataParser::Parse(JsonValue, MethodType)) {
    return false;
  }
  const json::Value* documents = TJsonMemberReader(*JsonValue).Array("documents");
  // An empty array is accepted here, unlike "entityData" above: the loop runs zero times and Parse
  // succeeds with no documents.
  if (documents == nullptr) {
    throw EWebInputDataParseException(
        rtl::Format("%s: \"documents\" must be a JSON array", ClassName()));
  }
  auto& input = Input<TEddosierMultiSignDocumentPutInputData>();
  for (const json::Value& element : documents->Elements()) {
    auto item = std::make_unique<TEddosierDocumentPutInputData>();
    // The document has to be parsed first, because the ids copied below come out of it.
    if (!item->FEddosierDocument->Parse(element, MethodType)) {
      return false;
    }
    item->FEddosierDocumentId = item->FEddosierDocument->FId;
    item->FEmpId = item->FEddosierDocument->FEmpId;
    item->FIncludeDocument = true;
    // Only the inner document is parsed from the element, so the item takes its application and
    // database fields from the outer request.
    item->FAppId = input.FAppId;
    item->FDbConfigId = input.FDbConfigId;
    item->FDbId = input.FDbId;
    input.FDocuments.push_back(std::move(item));
  }
  return true;
}

bool TPutListItemInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  if (!TWebMethodInputDataParser::Parse(JsonValue, MethodType)) {
    return false;
  }
  const TJsonMemberReader members(*JsonValue);
  std::optional<int32_t> list_id = members.Integer("listId");
  std::optional<std::string> name = members.Text("itemName");
  if (!list_id || !name) {
    return false;
  }
  const int32_t id = members.Integer("id").value_or(0);
  // A missing id counts as 0 on both sides. PUT with id 7 and restId 7 passes, PUT with id 7 and
  // no restId fails the comparison, and PUT with neither passes it but fails the method test. POST
  // passes with both absent.
  if (id != members.Integer("restId").value_or(0) || !IdFitsMethod(id, MethodType)) {
    return false;
  }
  // Every check that can refuse the request is above this line, so a refusal leaves the list item
  // untouched.
  TListItem& item = *Input<TPutListItemInputData>().FItem;
  item.FId = id;
  item.FListId = *list_id;
  item.FName = std::move(*name);
  // "value" is read as every float member is: a JSON number, or a text that
  // reads as one ("1.5").
  if (std::optional<double> value = members.Float("value")) {
    item.FValue = *value;
  }
  if (std::optional<int32_t> param = members.Integer("intParam")) {
    item.FIntParam = *param;
  }
  // An empty text is treated like a missing one for these two members, whereas "itemName" only has
  // to be present.
  if (std::optional<std::string> name2 = members.Text("itemName2"); name2 && !name2->empty()) {
    item.FName2 = std::move(*name2);
  }
  if (std::optional<std::string> ext_id = members.Text("extId"); ext_id && !ext_id->empty()) {
    item.FExtId = std::move(*ext_id);
  }
  return true;
}

bool TPutPostEmpHRRequestInputDataParser::Parse(const json::Value* JsonValue,
                                                TMethodType MethodType) {
  using T = TEmpHRRequest;
  if (!TWebMethodInputDataParser::Parse(JsonValue, MethodType)) {
    return false;
  }
  T& target = *Input<TPutPostEmpHRRequestInputData>().FEmpHRRequest;
  // The id is read into the target before it can be checked against the method. It is a required
  // member here, so a POST has to send id 0 itself.
  if (!ReadMembers(*JsonValue, target, Required("id", &T::FId), Required("empId", &T::FEmpId),
                   Required("requestType", &T::FRequestType), Required("status", &T::FStatus)) ||
      !IdFitsMethod(target.FId, MethodType)) {
    return false;
  }
  const TJsonMemberReader members(*JsonValue);
  target.FRequestSubType = members.Integer("requestSubType").value_or(target.FRequestSubType);
  if (std::optional<std::string> data = members.Text("data")) {
    target.FData = Base64ToUtf8Text(*data);
  }
  target.FHREmpId = members.Integer("hrEmpId").value_or(target.FHREmpId);
  target.FSenderEmpId = members.Integer("senderEmpId").value_or(target.FSenderEmpId);
  return true;
}

}  // namespace kavet
