/*
 * Carries out file, folder and workbook operations on the server's machine through remote calls,
 * so the paths are the server's and not the client's. The methods share nothing but the inherited
 * server-methods client and can be called in any order as far as this class is concerned.
 * Yes-or-no answers are returned as bool, file contents travel as streams, and multiple values
 * come back through references.
 */
#include "appserver_client/proxies/file_manager_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

class TFileManagerDataSnap final : public TDataSnapClientBase, public IFileManagerDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  // A false result is passed on as it came, with no reason attached, so the caller has to test it.
  bool DeleteFile(const std::string& FileName) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"DeleteFile"}, proxy::In(FileName));
  }

  bool FileExists(const std::string& FileName) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"FileExists"}, proxy::In(FileName));
  }

  void GetFileInfo(const std::string& FileName, int64_t& A2, rtl::TDateTime& A3) override {
    // The server method's size parameter is 32 bits wide, while the interface offers 64. An
    // int64_t cannot be bound in its place, so a local of the wire's width receives the value
    // first.
    int32_t size = 0;
    CallServerMethod(*FServerMethodsClient, {"GetFileInfo"}, proxy::In(FileName), proxy::Out(size),
                     proxy::OutDateTime(A3));
    // Runs after the call because size is filled in by it; if the call throws, A2 keeps its old
    // value. The conversion preserves the number, so -1 stays -1 and does not become 4294967295.
    A2 = size;  // widened with its sign
  }

  bool RenameFile(const std::string& A1, const std::string& A2) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"RenameFile"}, proxy::In(A1),
                                  proxy::In(A2));
  }

  void SetFileDate(const std::string& FileName, rtl::TDateTime Date) override {
    CallServerMethod(*FServerMethodsClient, {"SetFileDate"}, proxy::In(FileName),
                     proxy::InDateTime({Date}));
  }

  // Both values are 64 bits wide on the wire as well, so they are bound directly, without the
  // local that GetFileInfo needs.
  void GetDriveInfo(const std::string& A1, int64_t& A2, int64_t& A3) override {
    CallServerMethod(*FServerMethodsClient, {"GetDriveInfo"}, proxy::In(A1), proxy::Out(A2),
                     proxy::Out(A3));
  }

  bool DirectoryExists(const std::string& DirectoryName) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"DirectoryExists"},
                                  proxy::In(DirectoryName));
  }

  std::string GetDirectory(int32_t A1) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetDirectory"}, proxy::In(A1));
  }

  // Gives two results: the returned stream and the object that replaces the one in A3.
  TMemoryStreamPtr ListDir(const std::string& A1, const std::string& A2,
                           std::unique_ptr<dbx::TMarshalObject>& A3) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"ListDir"}, proxy::In(A1),
                                           proxy::In(A2), proxy::VarObjectFreed(A3));
  }

  bool CanEndMonth(int32_t A1, bool A2) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"CanEndMonth"}, proxy::In(A1),
                                  proxy::In(A2));
  }

  TMemoryStreamPtr GetCompanyWorkbook(const std::string& A1, int32_t A2) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"GetCompanyWorkbook"},
                                           proxy::In(A1), proxy::In(A2));
  }

  // The stream sits between the two values that GetCompanyWorkbook takes side by side, so the
  // argument lists of the pair are not interchangeable.
  void PutCompanyWorkbook(const std::string& A1, std::istream* A2, int32_t A3) override {
    CallServerMethod(*FServerMethodsClient, {"PutCompanyWorkbook"}, proxy::In(A1),
                     proxy::InStream(A2), proxy::In(A3));
  }

  std::string GetApplicationPath() override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetApplicationPath"});
  }
};

}  // namespace

std::shared_ptr<IFileManagerDataSnap> NewFileManagerDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  return std::make_shared<TFileManagerDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
