#pragma once
// The browse state of a dataset (position, filter, index), kept while code
// walks or filters the dataset and put back afterwards.

#include <string>

#include "platform/dataset/dataset.h"

namespace kavet {

struct TDataSetStatus {
  dataset::TBookmark Bookmark;
  std::string Filter;
  std::string IndexFieldNames;
  std::string IndexName;

  // Keeps, for a client dataset, its index field names and, when those are
  // empty, its index name; keeps the filter text and a bookmark of the
  // current row; then disables the dataset's controls.
  void Save(dataset::TDataSet& DS);
  // Sets back what differs (index field names and index name of a client
  // dataset, the filter text), returns to the kept row when the dataset
  // still has it, frees the bookmark and enables the controls.
  void Restore(dataset::TDataSet& DS);
};

}  // namespace kavet
