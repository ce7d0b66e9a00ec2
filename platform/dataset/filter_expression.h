#pragma once
// The filter expressions of a dataset: comparisons of fields and literals
// joined by AND, OR and NOT ("EMPIDX=7 AND EMPABSIDX=12"). Parsed once when
// the filter is applied; evaluated on the cells of a row. Internal to the
// dataset layer.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dataset/dataset.h"

namespace dataset {

class TFilterExpression {
 public:
  struct Node;

  // Raises rtl::EDatabaseError for a malformed expression, an unknown field
  // or a literal that does not fit the field it is compared with.
  static std::unique_ptr<TFilterExpression> Parse(std::string_view text, const TDataSet& ds);
  TFilterExpression() = default;
  ~TFilterExpression();

  bool Evaluate(const std::vector<TDataSet::Cell>& cells) const;

 private:
  std::unique_ptr<Node> root_;
};

}  // namespace dataset
