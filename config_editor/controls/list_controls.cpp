/*
 * Fills combo boxes with items that carry an id as data, then selects and reads them by that id
 * rather than by position.
 */
#include "config_editor/controls/list_controls.h"

#include <algorithm>

#include <QComboBox>
#include <QString>

namespace kavet {

void FillItemsFromIdNamePairs(QComboBox& Items, std::span<const TIdNamePair> Pairs,
                              std::span<const int> SkipIds, int NumberWidth, bool KeepExisting) {
  if (!KeepExisting) Items.clear();
  // Adding to an empty list selects its first item; the list keeps what was
  // selected before instead (nothing after clearing).
  const int selected = Items.currentIndex();
  for (const TIdNamePair& pair : Pairs) {
    if (std::binary_search(SkipIds.begin(), SkipIds.end(), pair.Id)) continue;
    const QString name = QString::fromStdString(pair.Name);
    QString text = name;
    if (NumberWidth != 0) {
      // Width 3, id 7 and name "Leave" give "  7. Leave", trimmed to "7. Leave". The name goes in
      // last, so a "%1" inside it stays as text.
      text = QStringLiteral("%1. %2").arg(pair.Id, NumberWidth).arg(name).trimmed();
    }
    Items.addItem(text, pair.Id);
  }
  Items.setCurrentIndex(selected);
}

// findData returns -1 for an unknown id, and index -1 clears the selection.
void SelectItemById(QComboBox& Combo, int Id) { Combo.setCurrentIndex(Combo.findData(Id)); }

int GetSelectedItemId(const QComboBox& Combo) {
  const int index = Combo.currentIndex();
  if (index < 0 || index >= Combo.count()) return -1;
  bool ok = false;
  // Data that does not convert to an integer also yields -1.
  const int id = Combo.itemData(index).toInt(&ok);
  return ok ? id : -1;
}

}  // namespace kavet
