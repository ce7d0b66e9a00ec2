/*
 * Describes the declaration 6 data and the upload answer to the marshaller and implements the deep
 * copies. The copy runs down the ownership tree: TD6Data copies each person through TVnoski, which
 * copies each record through TVnoskaRec.
 */
#include "appserver_client/io_objects/noinap_types.h"

namespace kavet {

namespace {
constexpr const char* kNoiNapTypesUnit = "NoiNap.Types";
}  // namespace

DBX_DEFINE_CLASS(TVnoskaRec, kNoiNapTypesUnit, DBX_FIELD(Mon6), DBX_FIELD(Year6), DBX_FIELD(VnDOO),
                 DBX_FIELD(VnUch), DBX_FIELD(VnUPF), DBX_FIELD(VnPPF), DBX_FIELD(VnZO),
                 DBX_FIELD(VnGVRS), DBX_FIELD(ZODFL_38), DBX_FIELD(ZODFL_36), DBX_FIELD(PayDateD6),
                 DBX_FIELD(PayType), DBX_FIELD(TotVn), DBX_FIELD(NegVal), DBX_FIELD(D6Corr))
DBX_DEFINE_CLASS(TVnoski, kNoiNapTypesUnit, DBX_FIELD(FIsPersonal), DBX_FIELD(FRecs),
                 DBX_FIELD(FNames), DBX_FIELD(FEGN), DBX_FIELD(FEMail), DBX_FIELD(FPhone))
DBX_DEFINE_CLASS(TD6Data, kNoiNapTypesUnit, DBX_FIELD(FVnoskiArr))
DBX_DEFINE_CLASS(TNAPDocsOutputData, "NoiNap.KavetServer.MethodsIO", DBX_FIELD(FAddedDocuments),
                 DBX_FIELD(FRejectedDocuments))

void TVnoski::CopyFrom(const TVnoski& Source) {
  // Clearing first makes the resize below produce only null slots. Without it, an old record would
  // survive wherever the source slot is null.
  FRecs.clear();
  FIsPersonal = Source.FIsPersonal;
  FNames = Source.FNames;
  FEGN = Source.FEGN;
  FEMail = Source.FEMail;
  FPhone = Source.FPhone;
  FRecs.resize(Source.FRecs.size());
  for (std::size_t i = 0; i < Source.FRecs.size(); ++i) {
    // An empty slot of the source stays empty rather than being read.
    if (Source.FRecs[i]) {
      FRecs[i] = std::make_unique<TVnoskaRec>();
      FRecs[i]->CopyFrom(*Source.FRecs[i]);
    }
  }
}

void TD6Data::CopyFrom(const TD6Data& Source) {
  Clear();
  for (const std::unique_ptr<TVnoski>& vnoski : Source.FVnoskiArr) {
    // Null persons are dropped here, unlike null records in TVnoski: a source of person, null,
    // person gives a list of two, so indexes may differ from the source's.
    if (vnoski) {
      auto copy = std::make_unique<TVnoski>(vnoski->IsPersonal());
      copy->CopyFrom(*vnoski);
      FVnoskiArr.push_back(std::move(copy));
    }
  }
}

}  // namespace kavet
