/*
 * Moves import and export data between client and server as streams, with the work itself done by
 * the server. InitExports and CloseExports are separate remote calls, and this class neither
 * records that they were made nor enforces an order between them and the export methods. Besides
 * the returned stream, some methods report further values through reference parameters.
 */
#include "appserver_client/proxies/import_export_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

class TImportExportDataSnap final : public TDataSnapClientBase, public IImportExportDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  void CloseExports() override { CallServerMethod(*FServerMethodsClient, {"CloseExports"}); }

  TMemoryStreamPtr ExportUsedDays(const std::string& A1, int32_t A2) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"ExportUsedDays"}, proxy::In(A1),
                                           proxy::In(A2));
  }

  // Four dates follow one another with the same type, so the compiler cannot catch a swap. A6 and
  // A7 are Out parameters filled in alongside the returned stream.
  TMemoryStreamPtr GetExportData(int32_t A1, rtl::TDateTime A2, rtl::TDateTime A3,
                                 rtl::TDateTime A4, rtl::TDateTime A5, int32_t& A6,
                                 std::string& A7) override {
    // The second field of the method descriptor is true here and in ImportData but left out in
    // ExportUsedDays, which also returns a stream. It is therefore set per method and does not
    // follow from the result type.
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"GetExportData", true},
                                           proxy::In(A1), proxy::InDateTime({A2}),
                                           proxy::InDateTime({A3}), proxy::InDateTime({A4}),
                                           proxy::InDateTime({A5}), proxy::Out(A6), proxy::Out(A7));
  }

  // A9 is the stream going in and the return value a different one coming out; A10 carries a
  // further number back.
  TMemoryStreamPtr ImportData(int32_t A1, const std::string& A2, int32_t A3, int32_t A4, int32_t A5,
                              int32_t A6, rtl::TDateTime A7, int32_t A8, std::istream* A9,
                              int32_t& A10) override {
    return CallServerMethod<TStreamResult>(
        *FServerMethodsClient, {"ImportData", true}, proxy::In(A1), proxy::In(A2), proxy::In(A3),
        proxy::In(A4), proxy::In(A5), proxy::In(A6), proxy::InDateTime({A7}), proxy::In(A8),
        proxy::InStream(A9), proxy::Out(A10));
  }

  void InitExports(std::unique_ptr<dbx::TMarshalObject>& A1,
                   std::unique_ptr<dbx::TMarshalObject>& A2) override {
    CallServerMethod(*FServerMethodsClient, {"InitExports"}, proxy::VarObjectFreed(A1),
                     proxy::VarObjectFreed(A2));
  }
};

}  // namespace

std::shared_ptr<IImportExportDataSnap> NewImportExportDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  return std::make_shared<TImportExportDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
