#pragma once
// The per-connection hub from which processors take the typed clients of a
// connection. All of them share the connection's server-methods client (and
// through it the guard); the web hub adds the web-methods client.
//
// So far it holds the clients that connecting needs; the typed payroll,
// personnel, portal and performance-review clients join it as they are
// written, each made once here and handed out as stored.

#include <memory>

#include "appserver_client/call_layer/server_methods_client_common.h"
#include "appserver_client/server_methods/web_methods_client.h"

namespace kavet {

class IDataSnapServerMethodsHubBase {
 public:
  virtual ~IDataSnapServerMethodsHubBase() = default;
  // The client every typed client of the hub takes its commands through.
  virtual std::shared_ptr<IServerMethodsClientCommon> GetServerMethodsClient() = 0;
};

class IDataSnapServerMethodsHubWeb : public virtual IDataSnapServerMethodsHubBase {
 public:
  virtual std::shared_ptr<IKavetWebMethods> GetKavetWebMethods() = 0;
};

class TDataSnapServerMethodsHubBase : public virtual IDataSnapServerMethodsHubBase {
 public:
  // A missing client raises rtl::EArgumentNilException naming
  // "AClientCommonInterface".
  explicit TDataSnapServerMethodsHubBase(
      std::shared_ptr<IServerMethodsClientCommon> AClientCommonInterface);

  std::shared_ptr<IServerMethodsClientCommon> GetServerMethodsClient() override {
    return FClientCommon;
  }

 private:
  std::shared_ptr<IServerMethodsClientCommon> FClientCommon;
};

class TDataSnapServerMethodsHubWeb : public TDataSnapServerMethodsHubBase,
                                     public IDataSnapServerMethodsHubWeb {
 public:
  TDataSnapServerMethodsHubWeb(std::shared_ptr<IServerMethodsClientCommon> AClientCommonInterface,
                               std::shared_ptr<IKavetWebMethods> AKavetWebMethods);

  std::shared_ptr<IServerMethodsClientCommon> GetServerMethodsClient() override {
    return TDataSnapServerMethodsHubBase::GetServerMethodsClient();
  }
  std::shared_ptr<IKavetWebMethods> GetKavetWebMethods() override { return FKavetWebMethods; }

 private:
  std::shared_ptr<IKavetWebMethods> FKavetWebMethods;
};

}  // namespace kavet
