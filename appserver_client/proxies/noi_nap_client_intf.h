#pragma once
// The typed client of the server's declarations, notifications and reports for the social-security
// institute and the revenue agency (wire class "TKavetServerMethods"). Each operation is one server
// method of the same name; parameters travel by position in the order declared. Input objects and
// streams stay with the caller; object and stream results belong to the caller; a var object is
// freed once sent and receives the server's object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class INoiNapDataSnap {
 public:
  virtual ~INoiNapDataSnap() = default;

  virtual std::unique_ptr<dbx::TMarshalObject> BeginDeclarationSix(int32_t A1, int32_t A2,
                                                                   rtl::TDateTime A3) = 0;
  virtual TMemoryStreamPtr CommitDeclarationSix(int32_t A1, const std::string& A2,
                                                const std::string& A3, int32_t A4,
                                                const TD6Data* D6Data, int32_t A6,
                                                const std::string& A7, int32_t& A8,
                                                std::string& A9) = 0;
  virtual TMemoryStreamPtr ProduceUved123(int32_t A1, rtl::TDateTime A2, int32_t A3, uint8_t A4,
                                          const std::string& A5, int32_t A6, const std::string& A7,
                                          int32_t& A8, std::string& A9) = 0;
  virtual TMemoryStreamPtr ProduceUved62(const dbx::TMarshalObject* A1,
                                         std::unique_ptr<TNAPDocsOutputData>& A2) = 0;
  virtual TMemoryStreamPtr ProduceSprav73(const dbx::TMarshalObject* A1,
                                          const dbx::TMarshalObject* A2) = 0;
  virtual std::string GetNoiSickParams(int32_t A1, int32_t A2, int32_t A3, rtl::TDateTime A4,
                                       rtl::TDateTime A5, rtl::TDateTime A6, rtl::TDateTime A7) = 0;
  virtual std::string GetNoiSickWorkHours(int32_t A1, rtl::TDateTime A2, rtl::TDateTime A3) = 0;
  virtual TMemoryStreamPtr MakeNOI(int32_t A1, const std::string& A2, rtl::TDateTime A3, uint8_t A4,
                                   uint8_t A5, bool A6, int32_t A7, const std::string& A8,
                                   int32_t& A9, std::string& A10) = 0;
  virtual TMemoryStreamPtr MakeSickNOI(int32_t A1, uint16_t A2, uint16_t A3, rtl::TDateTime A4,
                                       rtl::TDateTime A5, int32_t A6, int32_t A7, bool A8, bool A9,
                                       int32_t A10, int32_t& A11, std::string& A12) = 0;
  virtual std::unique_ptr<TNAPDocsOutputData> UploadNAPDeclarations(const dbx::TMarshalObject* A1,
                                                                    std::istream* A2) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<INoiNapDataSnap> NewNoiNapDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
