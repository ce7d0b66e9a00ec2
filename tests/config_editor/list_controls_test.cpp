// Pick lists filled from id/name pairs and read back by id.

#include <QComboBox>
#include <QTest>

#include <vector>

#include "config_editor/controls/list_controls.h"

namespace kavet::testing {

class TListControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void fillsItemsFromPairs();
  void selectsAndReadsById();
};

void TListControlsTest::fillsItemsFromPairs() {
  const std::vector<TIdNamePair> pairs{TIdNamePair::Define(2, "Две"),
                                       TIdNamePair::Define(11, "Единадесет"),
                                       TIdNamePair::Define(5, "Пет")};
  const struct {
    const char* name;
    // Ids to leave out, in ascending order in each row.
    std::vector<int> skip;
    // 0 adds no number. With 3 the id goes before the name, and id 2 must come out as "2. Две"
    // with no padding left in front.
    int width;
    // Whether the items already in the combo stay, ahead of the new ones.
    bool keep;
    QStringList texts;
    QList<int> ids;
  } cases[] = {
      {"names", {}, 0, false, {"Две", "Единадесет", "Пет"}, {2, 11, 5}},
      {"sorted ids left out", {5, 11}, 0, false, {"Две"}, {2}},
      {"numbered, trimmed", {}, 3, false, {"2. Две", "11. Единадесет", "5. Пет"}, {2, 11, 5}},
      {"kept items first", {2, 11}, 0, true, {"старо", "Пет"}, {-7, 5}},
  };
  for (const auto& row : cases) {
    QComboBox combo;
    // An item from before the call: the first three rows expect it to be gone, the last expects it
    // in front with its id -7.
    combo.addItem("старо", -7);
    FillItemsFromIdNamePairs(combo, pairs, row.skip, row.width, row.keep);
    QStringList texts;
    QList<int> ids;
    for (int i = 0; i < combo.count(); ++i) {
      texts << combo.itemText(i);
      ids << combo.itemData(i).toInt();
    }
    QVERIFY2(texts == row.texts, row.name);
    QVERIFY2(ids == row.ids, row.name);
  }
}

void TListControlsTest::selectsAndReadsById() {
  QComboBox combo;
  const std::vector<TIdNamePair> pairs{TIdNamePair::Define(0, "Нула"),
                                       TIdNamePair::Define(3, "Три")};
  FillItemsFromIdNamePairs(combo, pairs);
  SelectItemById(combo, 3);
  QCOMPARE(combo.currentIndex(), 1);
  QCOMPARE(GetSelectedItemId(combo), 3);
  // Id 0 is a real id and must read back as 0, distinct from the -1 of an empty selection.
  SelectItemById(combo, 0);
  QCOMPARE(GetSelectedItemId(combo), 0);
  // No item has id 4, so the selection is cleared instead of staying on id 0.
  SelectItemById(combo, 4);
  QCOMPARE(combo.currentIndex(), -1);
  QCOMPARE(GetSelectedItemId(combo), -1);
}

int RunListControlsTests(int argc, char** argv) {
  TListControlsTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace kavet::testing

#include "list_controls_test.moc"
