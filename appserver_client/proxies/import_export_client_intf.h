#pragma once
// The typed client of the server's data import and export (wire class "TKavetServerMethods"). Each
// operation is one server method of the same name; parameters travel by
// position in the order declared. Input objects and streams stay with the
// caller; object and stream results belong to the caller; a var object is
// freed once sent and receives the server's object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class IImportExportDataSnap {
 public:
  virtual ~IImportExportDataSnap() = default;

  virtual void CloseExports() = 0;
  virtual TMemoryStreamPtr ExportUsedDays(const std::string& A1, int32_t A2) = 0;
  virtual TMemoryStreamPtr GetExportData(int32_t A1, rtl::TDateTime A2, rtl::TDateTime A3,
                                         rtl::TDateTime A4, rtl::TDateTime A5, int32_t& A6,
                                         std::string& A7) = 0;
  virtual TMemoryStreamPtr ImportData(int32_t A1, const std::string& A2, int32_t A3, int32_t A4,
                                      int32_t A5, int32_t A6, rtl::TDateTime A7, int32_t A8,
                                      std::istream* A9, int32_t& A10) = 0;
  virtual void InitExports(std::unique_ptr<dbx::TMarshalObject>& A1,
                           std::unique_ptr<dbx::TMarshalObject>& A2) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<IImportExportDataSnap> NewImportExportDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
