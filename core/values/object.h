#pragma once
// TObject: the root of the objects that an object value can own (records,
// record collections and the web model's data objects), so that the owner
// can tell what it holds and name its class.

#include <string>

namespace kavet {

class TObject {
 public:
  virtual ~TObject() = default;
  virtual std::string ClassName() const { return "TObject"; }
};

}  // namespace kavet
