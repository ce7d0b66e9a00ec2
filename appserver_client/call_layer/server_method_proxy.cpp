#include "appserver_client/call_layer/server_method_proxy.h"

namespace kavet::proxy {

void WriteParameter(IDbxCommandEx&, dbx::TDBXParameterList& list, std::size_t index,
                    const TStreamParam& p) {
  dbx::TDBXValue& value = list[index].Value();
  if (p.Stream == nullptr) {
    value.SetNull();
    return;
  }
  // The whole stream from its start; the caller keeps it as it was.
  std::string bytes = WholeStreamContent(*p.Stream);
  value.SetStream(std::string_view(bytes));
}

}  // namespace kavet::proxy
