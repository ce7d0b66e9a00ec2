/*
 * Save records a dataset's index, filter and row and disables its controls; Restore puts them
 * back. Each Save needs one Restore on the same dataset, which frees the bookmark and balances
 * DisableControls.
 */
#include "core/dataset_status/dataset_status.h"

namespace kavet {

void TDataSetStatus::Save(dataset::TDataSet& DS) {
  IndexFieldNames.clear();
  IndexName.clear();
  if (auto* cds = dynamic_cast<dataset::TClientDataSet*>(&DS)) {
    IndexFieldNames = cds->IndexFieldNames();
    if (IndexFieldNames.empty()) IndexName = cds->IndexName();
  }
  Filter = DS.Filter();
  Bookmark = DS.GetBookmark();
  DS.DisableControls();
}

void TDataSetStatus::Restore(dataset::TDataSet& DS) {
  if (auto* cds = dynamic_cast<dataset::TClientDataSet*>(&DS)) {
    if (cds->IndexFieldNames() != IndexFieldNames) cds->SetIndexFieldNames(IndexFieldNames);
    if (cds->IndexName() != IndexName) cds->SetIndexName(IndexName);
  }
  if (DS.Filter() != Filter) DS.SetFilter(Filter);
  // The row comes last, because the filter in force until now may have hidden it.
  if (DS.BookmarkValid(Bookmark)) DS.GotoBookmark(Bookmark);
  DS.FreeBookmark(Bookmark);
  DS.EnableControls();
}

}  // namespace kavet
