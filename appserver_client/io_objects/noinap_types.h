#pragma once
// The data of declaration 6 ("NoiNap.Types") and the answer of the NAP
// uploads ("NoiNap.KavetServer.MethodsIO").

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "appserver_client/io_objects/server_methods_io.h"
#include "platform/rtl/datetime.h"

namespace kavet {

// One contribution record of declaration 6.
class TVnoskaRec : public dbx::TMarshalObject {
  DBX_CLASS(TVnoskaRec, dbx::TMarshalObject)
 public:
  void CopyFrom(const TVnoskaRec& Source) { *this = Source; }

  uint16_t Mon6 = 0;
  uint16_t Year6 = 0;
  double VnDOO = 0;
  double VnUch = 0;
  double VnUPF = 0;
  double VnPPF = 0;
  double VnZO = 0;
  double VnGVRS = 0;
  double ZODFL_38 = 0;
  double ZODFL_36 = 0;
  rtl::TDateTime PayDateD6 = 0;
  double PayType = 0;
  double TotVn = 0;
  bool NegVal = false;
  uint8_t D6Corr = 0;
};

// The contribution records of one insured person; it owns them.
class TVnoski : public dbx::TMarshalObject {
  DBX_CLASS(TVnoski, dbx::TMarshalObject)
 public:
  TVnoski() = default;
  explicit TVnoski(bool IsPersonal) : FIsPersonal(IsPersonal) {}

  bool IsPersonal() const noexcept { return FIsPersonal; }
  void AddRecord(std::unique_ptr<TVnoskaRec> ARec) { FRecs.push_back(std::move(ARec)); }
  // New slots hold no record.
  void SetRecordsCount(std::size_t ACount) { FRecs.resize(ACount); }
  // Replaces the own records and values with copies of the source's.
  void CopyFrom(const TVnoski& Source);

  bool FIsPersonal = false;
  std::vector<std::unique_ptr<TVnoskaRec>> FRecs;
  std::string FNames;
  std::string FEGN;
  std::string FEMail;
  std::string FPhone;
};

class TD6Data : public dbx::TMarshalObject {
  DBX_CLASS(TD6Data, dbx::TMarshalObject)
 public:
  void AddVnoski(std::unique_ptr<TVnoski> AVnoski) { FVnoskiArr.push_back(std::move(AVnoski)); }
  void Clear() { FVnoskiArr.clear(); }
  void CopyFrom(const TD6Data& Source);

  std::vector<std::unique_ptr<TVnoski>> FVnoskiArr;
};

class TNAPDocsOutputData : public TServerMethodOutputDataBase {
  DBX_CLASS(TNAPDocsOutputData, TServerMethodOutputDataBase)
 public:
  using TServerMethodOutputDataBase::CopyFrom;
  void CopyFrom(const TNAPDocsOutputData& Source) {
    FAddedDocuments = Source.FAddedDocuments;
    FRejectedDocuments = Source.FRejectedDocuments;
  }

  int32_t FAddedDocuments = 0;
  std::string FRejectedDocuments;
};

}  // namespace kavet
