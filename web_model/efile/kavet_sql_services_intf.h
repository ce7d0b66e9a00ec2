#pragma once
// The application server's data-access service, as far as the electronic
// file's signer queries use it: run a query and fill a dataset with its rows.

#include <memory>
#include <string>

#include "platform/dataset/dataset.h"

namespace kavet {

class IKavetSQLServices {
 public:
  virtual ~IKavetSQLServices() = default;
  // Fills DataSet with the rows of SQLText. FirstQuery is set for the first
  // query of a signer search; its meaning belongs to the service.
  virtual void OpenQuery(const std::string& SQLText, dataset::TDataSet& DataSet,
                         bool FirstQuery) = 0;
};

}  // namespace kavet
