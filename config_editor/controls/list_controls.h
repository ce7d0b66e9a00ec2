#pragma once
// Pick lists whose items carry an integer id as their data.

#include <span>

#include "core/shared/shared_types.h"

class QComboBox;

namespace kavet {

// Unless KeepExisting, clears the list; then adds each pair in order whose id
// is not in the sorted SkipIds: its name, or with a non-zero NumberWidth the
// text "%*d. %s" (width, id, name), trimmed; the item's data is the id. The
// selection stays as it was (none after clearing).
void FillItemsFromIdNamePairs(QComboBox& Items, std::span<const TIdNamePair> Pairs,
                              std::span<const int> SkipIds = {}, int NumberWidth = 0,
                              bool KeepExisting = false);

// Selects the item whose data is Id; no item is selected when none has it.
void SelectItemById(QComboBox& Combo, int Id);

// The data of the selected item; -1 when none is selected.
int GetSelectedItemId(const QComboBox& Combo);

}  // namespace kavet
