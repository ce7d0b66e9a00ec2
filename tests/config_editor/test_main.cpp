// Runs every test class of the editor. "--screenshot PNG [CONFIG]" writes a
// picture of the window with CONFIG (the demo configuration by default)
// loaded instead.

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <cstring>

#include "tests/config_editor/editor_test_support.h"

namespace kavet::testing {
int RunListControlsTests(int argc, char** argv);
int RunMainFormTests(int argc, char** argv);
int RunMainFormMendsTests(int argc, char** argv);
int RunGatewaySetupToolTests(int argc, char** argv);
}  // namespace kavet::testing

namespace {

// Returns the process exit status: 0 once the PNG is saved, 1 if loading raised a dialog or the
// save failed.
int WriteScreenshot(const QString& file, const QString& config_file) {
  kavet::testing::TEditorWindow window(config_file);
  // A non-empty list of recorded dialog calls counts as a failed load, so no picture is written.
  if (!window.Dialogs.Calls.isEmpty()) {
    qCritical("the demo configuration did not load: %s",
              qPrintable(window.Dialogs.Calls.join('\n')));
    return 1;
  }
  // Pending events are handled before the grab, and the focus is dropped so that no text cursor or
  // focus frame shows in the picture.
  QApplication::processEvents();
  if (QWidget* focused = window.Form->focusWidget()) focused->clearFocus();
  if (!window.Form->grab().save(file, "PNG")) {
    qCritical("cannot write %s", qPrintable(file));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The count is tested first, so argv[1] is read only when it exists.
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--screenshot") == 0) {
    return WriteScreenshot(QString::fromLocal8Bit(argv[2]), argc == 4
                                                                ? QString::fromLocal8Bit(argv[3])
                                                                : kavet::testing::DemoConfigFile());
  }
  // Later groups still run after a failure. The sum is reduced to 0 or 1 because a POSIX exit
  // status keeps only eight bits: 256 would read as success.
  int failed = 0;
  failed += kavet::testing::RunListControlsTests(argc, argv);
  failed += kavet::testing::RunMainFormTests(argc, argv);
  failed += kavet::testing::RunMainFormMendsTests(argc, argv);
  failed += kavet::testing::RunGatewaySetupToolTests(argc, argv);
  return failed == 0 ? 0 : 1;
}
