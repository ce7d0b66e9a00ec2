#pragma once
// The typed client of the files and folders on the server (wire class
// "TKavetServerMethods"). Each operation is one server method of the same name; parameters travel
// by position in the order declared. Input objects and streams stay with the caller; object and
// stream results belong to the caller; a var object is freed once sent and receives the server's
// object.

#include "appserver_client/proxies/proxy_types.h"

namespace kavet {

class IFileManagerDataSnap {
 public:
  virtual ~IFileManagerDataSnap() = default;

  virtual bool DeleteFile(const std::string& FileName) = 0;
  virtual bool FileExists(const std::string& FileName) = 0;
  virtual void GetFileInfo(const std::string& FileName, int64_t& A2, rtl::TDateTime& A3) = 0;
  virtual bool RenameFile(const std::string& A1, const std::string& A2) = 0;
  virtual void SetFileDate(const std::string& FileName, rtl::TDateTime Date) = 0;
  virtual void GetDriveInfo(const std::string& A1, int64_t& A2, int64_t& A3) = 0;
  virtual bool DirectoryExists(const std::string& DirectoryName) = 0;
  virtual std::string GetDirectory(int32_t A1) = 0;
  virtual TMemoryStreamPtr ListDir(const std::string& A1, const std::string& A2,
                                   std::unique_ptr<dbx::TMarshalObject>& A3) = 0;
  virtual bool CanEndMonth(int32_t A1, bool A2) = 0;
  virtual TMemoryStreamPtr GetCompanyWorkbook(const std::string& A1, int32_t A2) = 0;
  virtual void PutCompanyWorkbook(const std::string& A1, std::istream* A2, int32_t A3) = 0;
  virtual std::string GetApplicationPath() = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<IFileManagerDataSnap> NewFileManagerDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
