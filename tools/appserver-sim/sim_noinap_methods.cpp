// The simulator prepares no declarations: it accepts what is sent, adds no
// document and rejects none, so that the client has an answer to copy.

#include "tools/appserver-sim/sim_noinap_methods.h"

#include <string_view>

#include "platform/json/json_parser.h"
#include "platform/rtl/exceptions.h"
#include "tools/appserver-sim/sim_signatures.h"

namespace appserver_sim {

namespace {

constexpr std::string_view kNoDocuments =
    R"({"type":"NoiNap.KavetServer.MethodsIO.TNAPDocsOutputData","id":1,)"
    R"("fields":{"FAddedDocuments":0,"FRejectedDocuments":""}})";

void CheckAgainstSignature(const dbx::TServerCall& Call) {
  CheckSimCall(FindSimSignature(Call.CommandText()).value(), Call);
}

// The notification's input at 0; the documents at 1 (out, not sent); the
// notification as a stream at 2.
void ProduceUved62(TSimContext&, dbx::TServerCall& Call) {
  CheckAgainstSignature(Call);
  Call.Out(1).SetJSONValue(json::Parse(kNoDocuments));
  Call.Out(2).SetStream(std::string_view());
}

// The declarations' input at 0 and their file as a stream at 1; the
// documents at 2.
void UploadNAPDeclarations(TSimContext&, dbx::TServerCall& Call) {
  CheckAgainstSignature(Call);
  Call.Out(2).SetJSONValue(json::Parse(kNoDocuments));
}

}  // namespace

std::vector<TSimMethod> NoiNapMethods() {
  return {
      {"TKavetServerMethods.ProduceUved62", &ProduceUved62},
      {"TKavetServerMethods.UploadNAPDeclarations", &UploadNAPDeclarations},
  };
}

}  // namespace appserver_sim
