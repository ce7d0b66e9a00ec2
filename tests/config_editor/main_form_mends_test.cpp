// Where the window does better than losing edits or crashing: a configuration
// built from nothing, edits kept across entries and files, the save question
// on every way out, file choice, port ranges and failed saves.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "core/shared/module_paths.h"
#include "tests/config_editor/editor_test_support.h"

namespace kavet::testing {

namespace {

const char* const kQuestion = "Конфигурацията е променена. Желаете ли да бъде записана?";
const char* const kWarning = "Предупреждение";
// The button bits differ from MB_OK, so TScriptedDialogs takes the reply from ButtonAnswers, or
// cancels when none is queued.
const int kQuestionFlags = MB_YESNOCANCEL | MB_ICONWARNING;

// The record that one successful save leaves. Its flags hold an icon and no buttons, so the box
// counts as OK-only and takes no queued answer.
QString Saved() {
  return Message("Информация", "Конфигурацията е записана успешно.", MB_ICONINFORMATION);
}

}  // namespace

// Slots that expect a successful save work on files in a temporary folder; the demo file itself is
// opened but not written. A slot ending in _data supplies rows, and Qt Test runs the slot of the
// same name once for each row.
class TMainFormMendsTest : public QObject {
  Q_OBJECT

 private slots:
  void newConfigurationIsSavedComplete();
  void fileWithoutEntriesShowsItsServerSettings();
  void choosingAnotherEntryKeepsTheEdits();
  void choosingAnotherEntryWithoutADatabaseIdStays();
  void leavingAsksAboutUnsavedChanges_data();
  void leavingAsksAboutUnsavedChanges();
  void openingAnotherFileAsksAboutUnsavedChanges_data();
  void openingAnotherFileAsksAboutUnsavedChanges();
  void fileThatDoesNotLoadLeavesNothingToWrite();
  void fileButtonsChooseFiles();
  void failedSaveShowsTheErrorAndKeepsTheOldFile();
};

void TMainFormMendsTest::newConfigurationIsSavedComplete() {
  QTemporaryDir folder;
  TEditorWindow window(folder.filePath("missing.xml"));
  // Drops the report about the missing file, so that the comparison after the save sees the save's
  // own message and nothing older.
  window.Dialogs.Clear();
  // The check box works before anything is loaded.
  QTest::keyClick(window.Find<QCheckBox>("chbUseSSL"), Qt::Key_Space);
  // The second press unchecks the box again, which is why UseSSL is expected to be false in the
  // saved file.
  QTest::keyClick(window.Find<QCheckBox>("chbUseSSL"), Qt::Key_Space);
  // One click on the add button asks twice, first for the id and then for the name, so both
  // answers must be queued beforehand.
  window.Dialogs.InputAnswers = {QString("3"), QString("Първа")};
  window.Click("btnAddConfigId");
  window.Retype("edtHost", "server");
  window.Retype("edtCommandPort", "211");
  window.Retype("edtFilePort", "212");
  window.Retype("edtPortNo", "8888");
  // Nothing is selected while no file is loaded, so one Down lands on the first item. Its id is 0
  // in both lists, hence the 0 expected for AuthMode and EventLogLevel.
  QTest::keyClick(window.Find<QComboBox>("cbAuthMode"), Qt::Key_Down);
  QTest::keyClick(window.Find<QComboBox>("cbEventLogLevel"), Qt::Key_Down);
  window.Retype("edtDatabaseID", "12");
  window.Retype("edtUsername", "user");
  window.Retype("edtPassword", "secret");
  const QString file = folder.filePath("new.xml");
  // The path field decides where the save goes: the window was opened on missing.xml, and new.xml
  // is what gets written.
  window.Retype("edtFilePath", file);
  QVERIFY(window.SaveEnabled());
  window.Click("btnSave");
  QCOMPARE(window.Dialogs.Messages(), QStringList({Saved()}));

  const auto saved = ReadBack(file);
  const TRestServerConnectionSettings& server = saved->ServerConnectionSettings();
  QCOMPARE(server.Host, std::string("server"));
  QCOMPARE(server.CommandPort, 211);
  QCOMPARE(server.FilePort, 212);
  QCOMPARE(server.Port, 8888);
  QCOMPARE(server.AuthMode, 0);
  QCOMPARE(server.EventLogLevel, 0);
  QCOMPARE(server.UseSSL, false);
  const TDbConnectionSettings& entry = saved->GetDbSettings(3);
  QCOMPARE(entry.Name, std::string("Първа"));
  QCOMPARE(entry.DatabaseID, 12);
  QCOMPARE(entry.UserName, std::string("user"));
  QCOMPARE(entry.Password, std::string("secret"));
  // The test leaves the client mode alone, so this is the value a new entry starts with.
  QCOMPARE(entry.ClientMode, TClientMode::etWebModule);
}

void TMainFormMendsTest::fileWithoutEntriesShowsItsServerSettings() {
  QTemporaryDir folder;
  const QString file = WriteTextFile(
      folder, "no-entries.xml",
      Version2Config("<host>only-server</host><PortNo>81</PortNo><commandPort>1</commandPort>"
                     "<filePort>2</filePort>",
                     ""));
  TEditorWindow window(file);
  // A file without entries still counts as loaded: no report appears, the server fields are filled
  // and the entry fields stay empty.
  QCOMPARE(window.Dialogs.Calls, QStringList());
  QCOMPARE(window.Edit("edtHost")->text(), QString("only-server"));
  QCOMPARE(window.Edit("edtPortNo")->text(), QString("81"));
  QCOMPARE(window.Edit("edtDatabaseID")->text(), QString());

  window.Dialogs.InputAnswers = {QString("1"), QString("A")};
  window.Click("btnAddConfigId");
  // Adding an entry does not mark a change, so an edit is needed before the save button works. The
  // database id stays at the 0 of a new entry, which the check accepts; it is an empty field that
  // gets refused.
  window.Retype("edtUsername", "u");
  window.Click("btnSave");
  QCOMPARE(window.Dialogs.Messages(), QStringList({Saved()}));
  const auto saved = ReadBack(file);
  QCOMPARE(saved->ServerConnectionSettings().Host, std::string("only-server"));
  QCOMPARE(saved->GetDbSettings(1).UserName, std::string("u"));
}

void TMainFormMendsTest::choosingAnotherEntryKeepsTheEdits() {
  QTemporaryDir folder;
  const QString file = CopyDemoConfig(folder);
  TEditorWindow window(file);
  window.Retype("edtUsername", "first-user");
  window.Retype("edtDatabaseID", "11");
  // Down moves from entry 1 to entry 2. The typed values must be stored in entry 1 before the
  // fields are filled from entry 2, or they would be overwritten.
  QTest::keyClick(window.Find<QComboBox>("cbConfiguration"), Qt::Key_Down);
  QCOMPARE(window.Edit("edtUsername")->text(), QString("webportal"));
  window.Retype("edtPassword", "second-password");
  QTest::keyClick(window.Find<QComboBox>("cbConfiguration"), Qt::Key_Up);
  QCOMPARE(window.Edit("edtUsername")->text(), QString("first-user"));
  QCOMPARE(window.Edit("edtDatabaseID")->text(), QString("11"));
  // Goes to entry 2 once more, so the save starts while entry 1 is not on show. Its edits must be
  // written all the same.
  QTest::keyClick(window.Find<QComboBox>("cbConfiguration"), Qt::Key_Down);
  window.Click("btnSave");
  QCOMPARE(window.Dialogs.Messages(), QStringList({Saved()}));

  const auto saved = ReadBack(file);
  QCOMPARE(saved->GetDbSettings(1).UserName, std::string("first-user"));
  QCOMPARE(saved->GetDbSettings(1).DatabaseID, 11);
  // Entry 1 was given no new password, so the demo's value must survive being shown, stored and
  // shown again.
  QCOMPARE(saved->GetDbSettings(1).Password, std::string("webgateway-demo"));
  QCOMPARE(saved->GetDbSettings(2).UserName, std::string("webportal"));
  QCOMPARE(saved->GetDbSettings(2).Password, std::string("second-password"));
}

void TMainFormMendsTest::choosingAnotherEntryWithoutADatabaseIdStays() {
  TEditorWindow window(DemoConfigFile());
  window.Retype("edtDatabaseID", "");
  QTest::keyClick(window.Find<QComboBox>("cbConfiguration"), Qt::Key_Down);
  QCOMPARE(window.Dialogs.Messages(),
           QStringList({Message("Отказ", "Невалиден идентификатор на база!", MB_ICONERROR)}));
  // The move is undone: the list is back at index 0, and the fields still show the first entry, so
  // the missing id can be typed in where it belongs.
  QCOMPARE(window.Find<QComboBox>("cbConfiguration")->currentIndex(), 0);
  QCOMPARE(window.Edit("edtUsername")->text(), QString("webgateway"));
}

void TMainFormMendsTest::leavingAsksAboutUnsavedChanges_data() {
  QTest::addColumn<QString>("host");  // typed before leaving; empty: no edit
  // The reply to the save question. The row without changes has 0, which stays in the queue
  // because no question is asked.
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<bool>("saved");
  // The message boxes expected after the question, in order.
  QTest::addColumn<QStringList>("after_question");
  QTest::newRow("no changes") << "" << 0 << true << false << QStringList();
  QTest::newRow("cancel") << "edited" << int(IDCANCEL) << false << false << QStringList();
  QTest::newRow("no") << "edited" << int(IDNO) << true << false << QStringList();
  QTest::newRow("yes") << "edited" << int(IDYES) << true << true << QStringList({Saved()});
  // Yes starts a save, the cleared host stops it at the check, and the window must then stay open
  // with the file untouched. Closing here would lose the edits.
  QTest::newRow("yes, stopped at a check")
      << "-" << int(IDYES) << false << false
      << QStringList({Message("Отказ", "Невалидено име на машина!", MB_ICONERROR)});
}

void TMainFormMendsTest::leavingAsksAboutUnsavedChanges() {
  QFETCH(QString, host);
  QFETCH(int, answer);
  QFETCH(bool, closed);
  QFETCH(bool, saved);
  QFETCH(QStringList, after_question);
  QTemporaryDir folder;
  const QString file = CopyDemoConfig(folder);
  const std::string before = ReadFileBytes(file);
  // Both ways out: the exit button and the window's own close.
  for (bool by_button : {true, false}) {
    TEditorWindow window(file);
    // "-" stands for clearing the host, because an empty column already means that nothing is
    // edited.
    if (host == "-") {
      window.Retype("edtHost", "");
    } else if (!host.isEmpty()) {
      window.Retype("edtHost", host);
    }
    window.Dialogs.ButtonAnswers = {answer};
    if (by_button) {
      window.Click("btnExit");
    } else {
      window.Form->close();
    }
    QStringList expected;
    if (!host.isEmpty()) expected << Message(kWarning, kQuestion, kQuestionFlags);
    expected << after_question;
    QCOMPARE(window.Dialogs.Messages(), expected);
    QCOMPARE(window.Form->isVisible(), !closed);
    // Compares raw bytes, so a rewrite with equal settings but different text would show as well.
    QCOMPARE(ReadFileBytes(file) != before, saved);
    if (saved) QCOMPARE(ReadBack(file)->ServerConnectionSettings().Host, std::string("edited"));
    // The second round needs the unedited file again, and QFile::copy would refuse to write over
    // the one just used.
    QFile::remove(file);
    QFile::copy(DemoConfigFile(), file);
  }
}

void TMainFormMendsTest::openingAnotherFileAsksAboutUnsavedChanges_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("opened");
  QTest::addColumn<bool>("saved");
  QTest::newRow("cancel") << int(IDCANCEL) << false << false;
  QTest::newRow("no") << int(IDNO) << true << false;
  QTest::newRow("yes") << int(IDYES) << true << true;
}

void TMainFormMendsTest::openingAnotherFileAsksAboutUnsavedChanges() {
  QFETCH(int, answer);
  QFETCH(bool, opened);
  QFETCH(bool, saved);
  QTemporaryDir folder;
  const QString first = CopyDemoConfig(folder, "first.xml");
  const QString second = WriteTextFile(
      folder, "second.xml",
      Version2Config("<host>second-host</host><PortNo>82</PortNo><commandPort>1</commandPort>"
                     "<filePort>2</filePort>",
                     "<DbConnectionSettings ID=\"9\" name=\"Втора\"><DatabaseID>90</DatabaseID>"
                     "<username/><password/></DbConnectionSettings>"));
  TEditorWindow window(first);
  window.Retype("edtHost", "edited");
  window.Dialogs.ButtonAnswers = {answer};
  window.Dialogs.FileAnswers = {second};
  window.Click("btnOpenConfigFile");

  // Calls is compared and not Messages, because the order across dialog kinds matters: the
  // question, then the report of the save, and the file choice last.
  QStringList expected{Message(kWarning, kQuestion, kQuestionFlags)};
  if (saved) expected << Saved();
  // This choice starts in ApplicationPath(), whatever file is open; the buttons in
  // fileButtonsChooseFiles start from the folder of the path in their field.
  if (opened) expected << "file:" + QString::fromStdString(ApplicationPath());
  QCOMPARE(window.Dialogs.Calls, expected);
  QCOMPARE(window.Edit("edtFilePath")->text(), opened ? second : first);
  QCOMPARE(window.Edit("edtHost")->text(), opened ? QString("second-host") : QString("edited"));
  QCOMPARE(window.Edit("edtDatabaseID")->text(), opened ? QString("90") : QString("1"));
  // Loading the second file clears the change mark. After a cancel the edit is still there, and so
  // is the mark.
  QCOMPARE(window.Form->Changed(), !opened);
  QCOMPARE(ReadBack(first)->ServerConnectionSettings().Host,
           saved ? std::string("edited") : std::string("127.0.0.1"));

  // Without changes the file dialog comes at once; a stopped save keeps the file.
  TEditorWindow other(first);
  other.Retype("edtHost", "");
  other.Dialogs.ButtonAnswers = {IDYES};
  // Queued but not taken: the host check stops the save, so the file choice is not reached and no
  // "file:" record follows the two messages.
  other.Dialogs.FileAnswers = {second};
  other.Click("btnOpenConfigFile");
  QCOMPARE(other.Dialogs.Calls,
           QStringList({Message(kWarning, kQuestion, kQuestionFlags),
                        Message("Отказ", "Невалидено име на машина!", MB_ICONERROR)}));
  QCOMPARE(other.Edit("edtFilePath")->text(), first);
}

void TMainFormMendsTest::fileThatDoesNotLoadLeavesNothingToWrite() {
  QTemporaryDir folder;
  // The elements are not closed, so this is not well-formed XML and the load fails.
  const QString broken = WriteTextFile(folder, "broken.xml", "<RestServerConfiguration><oops>");
  TEditorWindow window(DemoConfigFile());
  window.Dialogs.FileAnswers = {broken};
  window.Click("btnOpenConfigFile");
  QCOMPARE(window.Dialogs.Messages(),
           QStringList({Message("Инициализация", "Не е зареден конфигурационнен файл!",
                                MB_ICONINFORMATION)}));
  // The host field keeps its text from the demo file, while the entry list and the configuration
  // are emptied. With no entry left, the typing below must not enable the save button, or the
  // remains of one file could be written over another.
  QCOMPARE(window.Edit("edtHost")->text(), QString("127.0.0.1"));
  QCOMPARE(window.Find<QComboBox>("cbConfiguration")->count(), 0);
  QVERIFY(window.Configuration.ConfigList().empty());
  window.Retype("edtHost", "x");
  QVERIFY(!window.SaveEnabled());
}

void TMainFormMendsTest::fileButtonsChooseFiles() {
  const struct {
    const char* button;
    const char* edit;
  } rows[] = {{"btnOpenLogFile", "edtSysLogFile"},
              {"btnOpenRootCert", "edtRootCert"},
              {"btnOpenCertFile", "edtCertFile"},
              {"btnOpenKeyFile", "edtKeyFile"}};
  QTemporaryDir folder;
  for (const auto& row : rows) {
    TEditorWindow window(DemoConfigFile());
    // Three of the four fields sit in the SSL group, which is disabled while the box is unchecked;
    // without this they would take no keys and their buttons no clicks.
    QTest::keyClick(window.Find<QCheckBox>("chbUseSSL"), Qt::Key_Space);
    window.Retype(row.edit, folder.filePath("old.pem"));
    window.Dialogs.Clear();
    // Cancelled: the field keeps its text.
    window.Click(row.button);
    // The start folder is taken from the path in the field; old.pem itself does not exist.
    QCOMPARE(window.Dialogs.Calls, QStringList({"file:" + folder.path()}));
    QCOMPARE(window.Edit(row.edit)->text(), folder.filePath("old.pem"));
    // A chosen file replaces it.
    window.Dialogs.FileAnswers = {folder.filePath("chosen.pem")};
    window.Click(row.button);
    QCOMPARE(window.Edit(row.edit)->text(), folder.filePath("chosen.pem"));
  }
  // An empty field starts in the program's folder.
  TEditorWindow window(DemoConfigFile());
  window.Retype("edtSysLogFile", "");
  window.Dialogs.Clear();
  window.Click("btnOpenLogFile");
  QCOMPARE(window.Dialogs.Calls,
           QStringList({"file:" + QString::fromStdString(ApplicationPath())}));
}

void TMainFormMendsTest::failedSaveShowsTheErrorAndKeepsTheOldFile() {
  QTemporaryDir folder;
  const QString file = CopyDemoConfig(folder);
  const std::string before = ReadFileBytes(file);
  TEditorWindow window(file);
  // A key file that cannot be read beside the file stops the writer before it writes.
  const QString key_file = WriteTextFile(folder, "RestServerConfig.key", "not a setting\n");
  window.Retype("edtHost", "edited");
  window.Click("btnSave");
  QCOMPARE(window.Dialogs.Messages().size(), 1);
  const QString error = window.Dialogs.Messages().first();
  // The caption, then the start of the text with the key file's path and the line number. The
  // reason that follows is left open here.
  QVERIFY2(error.startsWith("GatewaySetupTool|Key file \"" + key_file + "\", line 1: "),
           qPrintable(error));
  QVERIFY(error.endsWith("|16"));
  QCOMPARE(ReadFileBytes(file), before);
  // A failed save must leave the change mark set, otherwise the window could be closed without
  // asking and the edit would be lost.
  QVERIFY(window.Form->Changed());

  // A folder that does not exist.
  window.Dialogs.Clear();
  window.Retype("edtFilePath", folder.filePath("missing-folder/RestServerConfig.xml"));
  window.Click("btnSave");
  // Clear() has emptied the record, so the one message counted here belongs to the second attempt.
  QCOMPARE(window.Dialogs.Messages().size(), 1);
  QVERIFY2(window.Dialogs.Messages().first().startsWith("GatewaySetupTool|"),
           qPrintable(window.Dialogs.Messages().first()));
  QVERIFY(window.Form->Changed());
}

// The arguments go on to Qt Test, so its command-line options and slot names work here. The result
// is 0 when no test failed.
int RunMainFormMendsTests(int argc, char** argv) {
  TMainFormMendsTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace kavet::testing

#include "main_form_mends_test.moc"
