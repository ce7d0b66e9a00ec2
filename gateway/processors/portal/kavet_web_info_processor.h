#pragma once
// PUT /kavetwebinfo: the portal reports its addresses; the gateway adds the
// databases it is configured for and hands both to the server.

#include "gateway/processors/portal/portal_call_processors.h"
#include "web_model/input_data/kavet_web_info_input_data.h"

namespace kavet {

using TKavetWebInfoProcessorBase =
    TPortalProcessorBase<TWebMethodInputData, TKavetWebInfoInputData>;

class TKavetWebInfoProcessor : public TKavetWebInfoProcessorBase {
  RTL_CLASS(TKavetWebInfoProcessor, TKavetWebInfoProcessorBase)

 public:
  using TKavetWebInfoProcessorBase::TKavetWebInfoProcessorBase;
  bool ProcessPutRequest(TKavetWebInfoInputData* InputData) override;

  // One pair per configured database in ascending configuration-id order:
  // the server's database id with the configuration id as text.
  static std::vector<TIdNamePair> ConfiguredDatabases();
};

}  // namespace kavet
