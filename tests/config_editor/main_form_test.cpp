// The window as it shows, edits and saves a configuration, and the cases it
// handles as they stand: texts, pick lists, checks before saving, new entries.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <filesystem>

#include "tests/config_editor/editor_test_support.h"

namespace kavet::testing {

namespace {

// Keeps the list order, so comparing the result checks the order of the items as well as their
// texts.
QStringList ItemTexts(const QComboBox* combo) {
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  return texts;
}

// Reads the ids from the items' user data. An item without data would read as 0, the same as a
// real id 0, so compare the texts too.
QList<int> ItemIds(const QComboBox* combo) {
  QList<int> ids;
  for (int i = 0; i < combo->count(); ++i) ids << combo->itemData(i).toInt();
  return ids;
}

QStringList LabelTexts(const QWidget* parent) {
  QStringList texts;
  // Direct children only, so asking the form leaves out labels inside its group boxes. The result
  // follows the parent's child order, which the expected lists in textsOfTheWindow rely on.
  for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    texts << label->text();
  }
  return texts;
}

// Caption of the boxes that refuse a value. A failed number conversion comes under
// "GatewaySetupTool" instead.
const char* const kRefused = "Отказ";

}  // namespace

// Slots that save successfully work on a file in a temporary folder; those that open
// DemoConfigFile() itself expect no save to get through. Windows are not shared between slots, so
// their order does not matter.
class TMainFormTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheDemoConfiguration();
  void textsOfTheWindow();
  void editsEveryKindOfControlAndSaves();
  void everyControlMarksAChange_data();
  void everyControlMarksAChange();
  void numberFieldsTakeDigitsOnly();
  void checksBeforeSaving_data();
  void checksBeforeSaving();
  void emptyHostAndDatabaseIdShowOnlyTheDatabaseIdMessage();
  void noSelectedEntryStopsTheSave();
  void numberBeyondTheIntegerRangeShowsTheConversionError();
  void valuesOutsideThePickListsShowNothingAndSaveMinusOne();
  void correctedClientModeCanBeSavedAtOnce();
  void firstEntryInIdOrderIsSelected();
  void addingAnEntryRefusesBadIds_data();
  void addingAnEntryRefusesBadIds();
  void addingAnEntryStopsSilentlyWithoutAName();
  void addingAnEntryShowsItWithoutMarkingAChange();
  void savingNeedsADatabaseEntry();
  void missingFileIsReported();
  void passwordShownByCtrlAltH();
  void sslCheckBoxEnablesItsGroup();
};

void TMainFormTest::showsTheDemoConfiguration() {
  TEditorWindow window(DemoConfigFile());
  // No dialog at all: a file that failed to load would have left a message box here.
  QCOMPARE(window.Dialogs.Calls, QStringList());
  QCOMPARE(window.Edit("edtFilePath")->text(), DemoConfigFile());
  QCOMPARE(window.Edit("edtHost")->text(), QString("127.0.0.1"));
  QCOMPARE(window.Edit("edtCommandPort")->text(), QString("8921"));
  QCOMPARE(window.Edit("edtFilePort")->text(), QString("8922"));
  QCOMPARE(window.Edit("edtPortNo")->text(), QString("8080"));
  QCOMPARE(window.Edit("edtSysLogFile")->text(), QString("/tmp/KavetRESTService.log"));
  QCOMPARE(window.Edit("edtServiceName")->text(), QString("KavetRESTService"));
  QCOMPARE(window.Edit("edtPortalUrl")->text(), QString());
  QCOMPARE(window.Find<QComboBox>("cbEventLogLevel")->currentText(), QString("Информация"));
  QCOMPARE(window.Find<QComboBox>("cbAuthMode")->currentText(), QString("Стандартен потребител"));
  QCOMPARE(window.Find<QCheckBox>("chbUseSSL")->isChecked(), false);
  QCOMPARE(window.Edit("edtRootCert")->text(), QString());

  const auto* databases = window.Find<QComboBox>("cbConfiguration");
  QCOMPARE(ItemTexts(databases), QStringList({"Демо", "Демо портал"}));
  QCOMPARE(ItemIds(databases), QList<int>({1, 2}));
  QCOMPARE(databases->currentIndex(), 0);
  QCOMPARE(window.Edit("edtDatabaseID")->text(), QString("1"));
  QCOMPARE(window.Edit("edtUsername")->text(), QString("webgateway"));
  QCOMPARE(window.Edit("edtPassword")->text(), QString("webgateway-demo"));
  QCOMPARE(window.Find<QComboBox>("cbClientMode")->currentText(), QString("Стандартен"));

  // The second entry, chosen with the keyboard.
  QTest::keyClick(window.Find<QComboBox>("cbConfiguration"), Qt::Key_Down);
  QCOMPARE(window.Edit("edtDatabaseID")->text(), QString("2"));
  QCOMPARE(window.Edit("edtUsername")->text(), QString("webportal"));
  QCOMPARE(window.Edit("edtPassword")->text(), QString("webportal-demo"));
  QCOMPARE(window.Find<QComboBox>("cbClientMode")->currentText(), QString("Портал"));

  // Loading the file and moving to another entry both fill fields from code. Neither may count as
  // an edit, or closing an untouched window would ask about saving.
  QVERIFY(!window.Form->Changed());
  QVERIFY(!window.SaveEnabled());
  QCOMPARE(window.Dialogs.Calls, QStringList());
}

void TMainFormTest::textsOfTheWindow() {
  TEditorWindow window(DemoConfigFile());
  TfrmMain& form = *window.Form;
  QCOMPARE(form.windowTitle(), QString("Kavet Rest Configuration Editor"));
  QCOMPARE(form.font().family(), QString("Tahoma"));
  QCOMPARE(form.font().pointSize(), 8);
  QCOMPARE(form.minimumSize(), QSize(580, 550));
  QCOMPARE(form.size(), QSize(588, 595));

  const auto* tabs = window.Find<QTabWidget>("pcMain");
  QCOMPARE(tabs->count(), 1);
  QCOMPARE(tabs->tabText(0), QString("Конфигурация"));

  struct {
    const char* name;
    QString title;
    // The labels directly inside the box, in child order. The star of a required field is a label
    // of its own right after the field's caption.
    QStringList labels;
  } const groups[] = {
      {"gbxServer",
       " Параметри за връзка с Кавет Server ",
       {"Машина:", "*", "Команден порт:", "*", "Файлов порт:", "*"}},
      {"gbxSystem",
       " Ситемни параметри ",
       {"Системен журнален файл:", "Ниво на журнала за събития:", "Име на service:",
        "Режим за вход:", "Url на портала:", "Порт за връзка:", "*"}},
      {"gbxSSL",
       " Параметри за SSL връзка ",
       {"RootCert файл:", "Cert файл:", "Key файл:", "Парола за Key.pem:"}},
      {"gbxDatabases",
       " Бази ",
       {"Име:", "*", "Идентификатор на базата:", "*", "Потребител:", "Парола:", "Режим:"}},
  };
  for (const auto& group : groups) {
    const auto* box = window.Find<QGroupBox>(group.name);
    // Names the group in the failure; findChild gives null for an unknown name, and the lines
    // below read through the pointer.
    QVERIFY2(box != nullptr, group.name);
    QCOMPARE(box->title(), group.title);
    QCOMPARE(LabelTexts(box), group.labels);
  }
  // Looks for one label among others, since the form may have more labels of its own outside the
  // groups.
  QVERIFY(LabelTexts(&form).contains("Конфигурационен файл:"));
  QCOMPARE(window.Find<QLabel>("lblHint")->text(),
           QString("Отбелязаните със звезда полета са задължителни !"));

  const struct {
    const char* name;
    const char* text;
  } buttons[] = {{"btnOpenConfigFile", "..."}, {"btnOpenLogFile", "..."},
                 {"btnOpenRootCert", "..."},   {"btnOpenCertFile", "..."},
                 {"btnOpenKeyFile", "..."},    {"btnAddConfigId", "+"},
                 {"btnSave", "Запис"},         {"btnExit", "Изход"}};
  for (const auto& button : buttons) {
    QCOMPARE(window.Find<QPushButton>(button.name)->text(), QString(button.text));
  }
  QCOMPARE(window.Find<QCheckBox>("chbUseSSL")->text(), QString("Използвай SSL"));

  QCOMPARE(ItemTexts(window.Find<QComboBox>("cbAuthMode")),
           QStringList({"Потребител от AD с авт. вход", "Потребител от AD с име/парола",
                        "Стандартен потребител", "Смесен режим на достъп"}));
  // The ids equal the positions in the list. The demo's "Стандартен потребител" is therefore id 2,
  // and one step up from it is id 1.
  QCOMPARE(ItemIds(window.Find<QComboBox>("cbAuthMode")), QList<int>({0, 1, 2, 3}));
  QCOMPARE(ItemTexts(window.Find<QComboBox>("cbEventLogLevel")),
           QStringList({"Информация", "Предупреждения", "Грешки"}));
  QCOMPARE(ItemIds(window.Find<QComboBox>("cbEventLogLevel")), QList<int>({0, 1, 2}));
  QCOMPARE(ItemTexts(window.Find<QComboBox>("cbClientMode")),
           QStringList({"Стандартен", "Портал"}));

  // The service name and the portal address are kept but not shown.
  QVERIFY(window.Edit("edtServiceName")->isHidden());
  // isHidden() reports that the field itself was hidden, so the result does not depend on whether
  // its parents are on screen.
  QVERIFY(window.Edit("edtPortalUrl")->isHidden());
  QCOMPARE(window.Edit("edtPassword")->echoMode(), QLineEdit::Password);
  QCOMPARE(window.Edit("edtKeyPassword")->echoMode(), QLineEdit::Password);
  // The mask character is a style hint and not a property of the edit, so the style in use by this
  // edit has to be asked.
  QCOMPARE(window.Edit("edtPassword")->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter),
           int('*'));
}

void TMainFormTest::editsEveryKindOfControlAndSaves() {
  QTemporaryDir folder;
  const QString file = CopyDemoConfig(folder);
  TEditorWindow window(file);

  window.Retype("edtHost", "appserver.example");
  window.Retype("edtCommandPort", "9001");
  window.Retype("edtFilePort", "9002");
  window.Retype("edtSysLogFile", "/var/log/kavet/gateway.log");
  QTest::keyClick(window.Find<QComboBox>("cbEventLogLevel"), Qt::Key_Down);  // warnings
  QTest::keyClick(window.Find<QComboBox>("cbAuthMode"), Qt::Key_Up);         // AD, name/password
  window.Retype("edtPortNo", "8443");
  // Must come before the four SSL fields: they are disabled until the box is checked and would
  // ignore the typing.
  QTest::keyClick(window.Find<QCheckBox>("chbUseSSL"), Qt::Key_Space);
  window.Retype("edtRootCert", "/etc/kavet/root.pem");
  window.Retype("edtCertFile", "/etc/kavet/cert.pem");
  window.Retype("edtKeyFile", "/etc/kavet/key.pem");
  // Cyrillic text in the passwords and the user name has to come back from the file as the same
  // UTF-8 bytes.
  window.Retype("edtKeyPassword", "ключ-парола");
  window.Retype("edtDatabaseID", "41");
  window.Retype("edtUsername", "Администратор");
  window.Retype("edtPassword", "p@ss w0rd");
  QTest::keyClick(window.Find<QComboBox>("cbClientMode"), Qt::Key_Down);  // portal
  QVERIFY(window.SaveEnabled());

  window.Click("btnSave");
  QCOMPARE(window.Dialogs.Messages(),
           QStringList(
               {Message("Информация", "Конфигурацията е записана успешно.", MB_ICONINFORMATION)}));
  // A successful save clears the change mark, and the save button follows it.
  QVERIFY(!window.Form->Changed());
  QVERIFY(!window.SaveEnabled());
  // perms::all keeps the nine access bits, so other mode bits do not matter. Expected is 0600, the
  // mode CopyDemoConfig gave the file before the save.
  QCOMPARE(std::filesystem::status(file.toStdString()).permissions() & std::filesystem::perms::all,
           std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  const auto saved = ReadBack(file);
  const TRestServerConnectionSettings& server = saved->ServerConnectionSettings();
  QCOMPARE(saved->Version(), 3);
  QCOMPARE(server.Host, std::string("appserver.example"));
  QCOMPARE(server.CommandPort, 9001);
  QCOMPARE(server.FilePort, 9002);
  QCOMPARE(server.Port, 8443);
  QCOMPARE(server.SysLogFile, std::string("/var/log/kavet/gateway.log"));
  // One Down from the demo's id 0 gives 1 here, and one Up from its id 2 gives 1 for AuthMode
  // below.
  QCOMPARE(server.EventLogLevel, 1);
  QCOMPARE(server.AuthMode, 1);
  QCOMPARE(server.UseSSL, true);
  QCOMPARE(server.RootCertFile, std::string("/etc/kavet/root.pem"));
  QCOMPARE(server.CertFile, std::string("/etc/kavet/cert.pem"));
  QCOMPARE(server.KeyFile, std::string("/etc/kavet/key.pem"));
  QCOMPARE(server.SSLKeyPassword, std::string("ключ-парола"));
  // Neither this nor the portal address was typed in; a save must carry both over from the loaded
  // file.
  QCOMPARE(server.ServiceName, std::string("KavetRESTService"));
  QCOMPARE(server.PortalUrl, std::string());

  QCOMPARE(saved->ConfigList().size(), size_t(2));
  const TDbConnectionSettings& first = saved->GetDbSettings(1);
  QCOMPARE(first.Name, std::string("Демо"));
  QCOMPARE(first.DatabaseID, 41);
  QCOMPARE(first.UserName, std::string("Администратор"));
  QCOMPARE(first.Password, std::string("p@ss w0rd"));
  QCOMPARE(first.ClientMode, TClientMode::etWebPortal);
  // Entry 2 was not shown during this test, so its values come straight from the loaded
  // configuration and must be written unchanged.
  const TDbConnectionSettings& second = saved->GetDbSettings(2);
  QCOMPARE(second.Name, std::string("Демо портал"));
  QCOMPARE(second.DatabaseID, 2);
  QCOMPARE(second.UserName, std::string("webportal"));
  QCOMPARE(second.Password, std::string("webportal-demo"));
  QCOMPARE(second.ClientMode, TClientMode::etWebPortal);
}

void TMainFormTest::everyControlMarksAChange_data() {
  QTest::addColumn<QString>("control");
  // cbConfiguration is not among these names: moving to another entry shows other values but, as
  // showsTheDemoConfiguration expects, marks no change.
  for (const char* name :
       {"edtHost", "edtCommandPort", "edtFilePort", "edtSysLogFile", "cbEventLogLevel",
        "cbAuthMode", "edtPortNo", "chbUseSSL", "edtRootCert", "edtCertFile", "edtKeyFile",
        "edtKeyPassword", "edtDatabaseID", "edtUsername", "edtPassword", "cbClientMode"}) {
    // The control's name is also the row's name, so a failure says which control did not react.
    QTest::newRow(name) << QString(name);
  }
}

void TMainFormTest::everyControlMarksAChange() {
  QFETCH(QString, control);
  TEditorWindow window(DemoConfigFile());
  // Looked up as a plain QWidget because the rows mix edits, pick lists and a check box; the casts
  // below choose the key for each kind.
  QWidget* target = window.Form->findChild<QWidget*>(control);
  QVERIFY(target != nullptr);
  target->setEnabled(true);  // the SSL group's fields follow the check box
  QVERIFY(!window.SaveEnabled());
  if (auto* edit = qobject_cast<QLineEdit*>(target)) {
    // A digit, because the number fields accept nothing else.
    TypeText(edit, "7");
  } else if (qobject_cast<QComboBox*>(target) != nullptr) {
    // Down changes a list only if an item follows the current one. The demo stands at position 0
    // of 3, 2 of 4 and 0 of 2 in the three lists, so each has a next item.
    QTest::keyClick(target, Qt::Key_Down);
  } else {
    QTest::keyClick(target, Qt::Key_Space);
  }
  QVERIFY(window.Form->Changed());
  QVERIFY(window.SaveEnabled());
}

void TMainFormTest::numberFieldsTakeDigitsOnly() {
  TEditorWindow window(DemoConfigFile());
  for (const char* name : {"edtCommandPort", "edtFilePort", "edtPortNo", "edtDatabaseID"}) {
    // The text goes in key by key, and each character that is not a digit is dropped on its own:
    // "1a-2 3x" leaves "123". The minus goes too, so a negative number cannot be typed.
    window.Retype(name, "1a-2 3x");
    QCOMPARE(window.Edit(name)->text(), QString("123"));
  }
}

void TMainFormTest::checksBeforeSaving_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");
  QTest::newRow("no host") << "edtHost"
                           << ""
                           << "Невалидено име на машина!";
  QTest::newRow("no command port") << "edtCommandPort"
                                   << ""
                                   << "Невалиден команден порт!";
  // 0 lies just below the accepted range and 65536 just above it; the ends 1 and 65535 are tried
  // at the end of checksBeforeSaving.
  QTest::newRow("command port 0") << "edtCommandPort"
                                  << "0"
                                  << "Невалиден команден порт!";
  QTest::newRow("command port 65536") << "edtCommandPort"
                                      << "65536"
                                      << "Невалиден команден порт!";
  QTest::newRow("no file port") << "edtFilePort"
                                << ""
                                << "Невалиден файлов порт!";
  // Too large for a 32-bit int. In a port field this gives the ordinary port refusal, while the
  // same digits in edtDatabaseID show a conversion error.
  QTest::newRow("file port beyond int") << "edtFilePort"
                                        << "99999999999"
                                        << "Невалиден файлов порт!";
  QTest::newRow("no gateway port") << "edtPortNo"
                                   << ""
                                   << "Невалиден порт за връзка!";
  // Two zeros: the value has to be checked, since comparing the text with "0" would let this
  // through.
  QTest::newRow("gateway port 0") << "edtPortNo"
                                  << "00"
                                  << "Невалиден порт за връзка!";
  QTest::newRow("no database id") << "edtDatabaseID"
                                  << ""
                                  << "Невалиден идентификатор на база!";
}

void TMainFormTest::checksBeforeSaving() {
  QFETCH(QString, field);
  QFETCH(QString, text);
  QFETCH(QString, message);
  QTemporaryDir folder;
  const QString file = CopyDemoConfig(folder);
  const std::string before = ReadFileBytes(file);
  TEditorWindow window(file);

  // Spoils one field for each row and leaves the demo's valid values in the others, so exactly one
  // check can fail.
  window.Retype(field.toLatin1().constData(), text);
  window.Click("btnSave");
  QCOMPARE(window.Dialogs.Messages(),
           QStringList({Message(kRefused, message.toUtf8().constData(), MB_ICONERROR)}));
  QCOMPARE(ReadFileBytes(file), before);
  // A refused save keeps the edits and the mark, so the user can correct the field and save again.
  QVERIFY(window.Form->Changed());

  // Ports at both ends of the range pass.
  window.Retype("edtHost", "h");
  // All five checked fields are typed anew, because the row may have spoiled any one of them. The
  // window is still the one that refused the save, so this also shows that a refusal does not
  // block a later save.
  window.Retype("edtCommandPort", "1");
  window.Retype("edtFilePort", "65535");
  window.Retype("edtPortNo", "8080");
  window.Retype("edtDatabaseID", "1");
  window.Dialogs.Clear();
  window.Click("btnSave");
  QCOMPARE(window.Dialogs.Messages(),
           QStringList(
               {Message("Информация", "Конфигурацията е записана успешно.", MB_ICONINFORMATION)}));
  QCOMPARE(ReadBack(file)->ServerConnectionSettings().FilePort, 65535);
}

void TMainFormTest::emptyHostAndDatabaseIdShowOnlyTheDatabaseIdMessage() {
  TEditorWindow window(DemoConfigFile());
  window.Retype("edtHost", "");
  window.Retype("edtDatabaseID", "");
  window.Click("btnSave");
  // Both fields are invalid, yet one message appears: the database id is checked before the host,
  // and its refusal ends the save.
  QCOMPARE(window.Dialogs.Messages(),
           QStringList({Message(kRefused, "Невалиден идентификатор на база!", MB_ICONERROR)}));
}

void TMainFormTest::noSelectedEntryStopsTheSave() {
  TEditorWindow window(DemoConfigFile());
  // An edit is needed first, since the save button is disabled while nothing has changed.
  window.Retype("edtUsername", "x");
  // The list keeps its two items but none is chosen, so there is no entry id under which the
  // fields could be stored.
  window.Find<QComboBox>("cbConfiguration")->setCurrentIndex(-1);
  window.Click("btnSave");
  QCOMPARE(window.Dialogs.Messages(),
           QStringList({Message(kRefused,
                                "Невалиден идентификатор на конфигурацията!\r"
                                "Трябва да е цяло неотрицателно число.",
                                MB_ICONERROR)}));
}

void TMainFormTest::numberBeyondTheIntegerRangeShowsTheConversionError() {
  QTemporaryDir folder;
  const QString file = CopyDemoConfig(folder);
  const std::string before = ReadFileBytes(file);
  TEditorWindow window(file);
  // Not empty, so it passes the check for a missing id, but it does not fit a 32-bit integer,
  // whose largest value is 2147483647. The conversion then fails, and its own error text is shown.
  window.Retype("edtDatabaseID", "99999999999");
  window.Click("btnSave");
  QCOMPARE(window.Dialogs.Messages(),
           QStringList({Message("GatewaySetupTool", "'99999999999' is not a valid integer value.",
                                MB_ICONERROR)}));
  // The conversion error comes before anything is written, so the file keeps its bytes and the
  // edit stays marked as unsaved.
  QCOMPARE(ReadFileBytes(file), before);
  QVERIFY(window.Form->Changed());
}

void TMainFormTest::valuesOutsideThePickListsShowNothingAndSaveMinusOne() {
  QTemporaryDir folder;
  // EventLogLevel 3 and AuthMode 4 each lie one past the last id of their list (0 to 2 and 0 to
  // 3), so neither has an item to select.
  const QString file = WriteTextFile(
      folder, "out-of-range.xml",
      Version2Config("<host>h</host><PortNo>80</PortNo><commandPort>1</commandPort>"
                     "<filePort>2</filePort><EventLogLevel>3</EventLogLevel>"
                     "<AuthMode>4</AuthMode>",
                     "<DbConnectionSettings ID=\"1\" name=\"A\"><DatabaseID>1</DatabaseID>"
                     "<username/><password/><clientMode>0</clientMode></DbConnectionSettings>"));
  TEditorWindow window(file);
  QCOMPARE(window.Find<QComboBox>("cbAuthMode")->currentIndex(), -1);
  QCOMPARE(window.Find<QComboBox>("cbEventLogLevel")->currentIndex(), -1);

  // This edit makes saving possible; the two pick lists are left without a selection.
  window.Retype("edtHost", "host");
  window.Click("btnSave");
  const auto saved = ReadBack(file);
  // An empty selection reads back as -1, and that is what gets saved: the loaded 4 and 3 are not
  // kept.
  QCOMPARE(saved->ServerConnectionSettings().AuthMode, -1);
  QCOMPARE(saved->ServerConnectionSettings().EventLogLevel, -1);
}

void TMainFormTest::correctedClientModeCanBeSavedAtOnce() {
  QTemporaryDir folder;
  const QString file = WriteTextFile(
      folder, "client-mode-2.xml",
      Version2Config("<host>h</host><PortNo>80</PortNo><commandPort>1</commandPort>"
                     "<filePort>2</filePort>",
                     "<DbConnectionSettings ID=\"4\" name=\"A\"><DatabaseID>9</DatabaseID>"
                     "<username/><password/><clientMode>2</clientMode></DbConnectionSettings>"));
  TEditorWindow window(file);
  // No key was pressed. The load itself turned client mode 2 into 0 and marked the change, so the
  // corrected value can be saved without a further edit.
  QVERIFY(window.Form->Changed());
  QVERIFY(window.SaveEnabled());
  QCOMPARE(window.Find<QComboBox>("cbClientMode")->currentIndex(), 0);
  window.Click("btnSave");
  // Searches the bytes of the file, to see what was written and not what reading makes of it.
  QVERIFY(ReadFileBytes(file).find("<clientMode>0</clientMode>") != std::string::npos);
  QCOMPARE(ReadBack(file)->GetDbSettings(4).DatabaseID, 9);
}

void TMainFormTest::firstEntryInIdOrderIsSelected() {
  QTemporaryDir folder;
  // Id 7 stands before id 3 in the file, so file order and id order give different results. The
  // ports are left out because nothing is saved here.
  const QString file = WriteTextFile(
      folder, "two-entries.xml",
      Version2Config("<host>h</host>",
                     "<DbConnectionSettings ID=\"7\" name=\"Seven\"><DatabaseID>70</DatabaseID>"
                     "<username/><password/></DbConnectionSettings>"
                     "<DbConnectionSettings ID=\"3\" name=\"Three\"><DatabaseID>30</DatabaseID>"
                     "<username/><password/></DbConnectionSettings>"));
  TEditorWindow window(file);
  const auto* databases = window.Find<QComboBox>("cbConfiguration");
  QCOMPARE(ItemTexts(databases), QStringList({"Three", "Seven"}));
  QCOMPARE(databases->currentIndex(), 0);
  QCOMPARE(window.Edit("edtDatabaseID")->text(), QString("30"));
}

void TMainFormTest::addingAnEntryRefusesBadIds_data() {
  // True for a cancelled input box, where the answer column is not used.
  QTest::addColumn<bool>("cancelled");
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QString>("message");
  const QString invalid = "Невалиден идентификатор!";
  // Cancelling gives the same refusal as an unusable id; it does not end silently as a cancelled
  // name does.
  QTest::newRow("cancelled") << true << "" << invalid;
  QTest::newRow("negative") << false << "-1" << invalid;
  QTest::newRow("not a number") << false << "abc" << invalid;
  QTest::newRow("empty") << false << "" << invalid;
  // One more than 2147483647, the largest 32-bit signed integer.
  QTest::newRow("beyond int") << false << "2147483648" << invalid;
  QTest::newRow("listed") << false << "2"
                          << "Дублиран идентификатор!";
  // "$1" is read as hexadecimal 1, an id the demo already has, so duplicates are found by number
  // and not by text.
  QTest::newRow("listed, hexadecimal") << false << "$1"
                                       << "Дублиран идентификатор!";
}

void TMainFormTest::addingAnEntryRefusesBadIds() {
  QFETCH(bool, cancelled);
  QFETCH(QString, answer);
  QFETCH(QString, message);
  TEditorWindow window(DemoConfigFile());
  // A queued nullopt makes the scripted input box return false, as a cancel does.
  window.Dialogs.InputAnswers.push_back(cancelled ? std::nullopt : std::optional(answer));
  window.Click("btnAddConfigId");
  // Calls shows that the name is not asked for after a bad id. The input record ends in a bar
  // because the box opens with an empty value.
  QCOMPARE(window.Dialogs.Calls,
           QStringList({"input:Идентификатор на конфигурацията|"
                        "Въведете идентификатор (цяло число):|",
                        Message(kRefused, message.toUtf8().constData(), MB_ICONERROR)}));
  // Neither the pick list nor the configuration may have gained an entry; the demo's two remain in
  // both.
  QCOMPARE(window.Find<QComboBox>("cbConfiguration")->count(), 2);
  QCOMPARE(window.Configuration.ConfigList().size(), size_t(2));
}

void TMainFormTest::addingAnEntryStopsSilentlyWithoutAName() {
  for (const std::optional<QString>& name :
       {std::optional<QString>(), std::optional<QString>("")}) {
    TEditorWindow window(DemoConfigFile());
    // 5 is a free id, so the second question is reached; the name is then cancelled in one round
    // and left empty in the other.
    window.Dialogs.InputAnswers = {QString("5"), name};
    window.Click("btnAddConfigId");
    // The two questions and nothing after them: no message box reports the missing name.
    QCOMPARE(window.Dialogs.Calls, QStringList({"input:Идентификатор на конфигурацията|"
                                                "Въведете идентификатор (цяло число):|",
                                                "input:Име на конфигурацията|Въведете име:|"}));
    QCOMPARE(window.Find<QComboBox>("cbConfiguration")->count(), 2);
    QCOMPARE(window.Configuration.ConfigList().size(), size_t(2));
  }
}

void TMainFormTest::addingAnEntryShowsItWithoutMarkingAChange() {
  TEditorWindow window(DemoConfigFile());
  // "0x10" is hexadecimal for 16, the id looked for below.
  window.Dialogs.InputAnswers = {QString("0x10"), QString("Нова база")};
  window.Click("btnAddConfigId");
  QCOMPARE(window.Dialogs.Messages(), QStringList());
  const auto* databases = window.Find<QComboBox>("cbConfiguration");
  QCOMPARE(ItemTexts(databases), QStringList({"Демо", "Демо портал", "Нова база"}));
  QCOMPARE(ItemIds(databases), QList<int>({1, 2, 16}));
  // The new entry has the highest id, comes third in the list and is selected at once, so its
  // start values fill the fields.
  QCOMPARE(databases->currentIndex(), 2);
  QCOMPARE(window.Edit("edtDatabaseID")->text(), QString("0"));
  QCOMPARE(window.Edit("edtUsername")->text(), QString());
  QCOMPARE(window.Edit("edtPassword")->text(), QString());
  QCOMPARE(window.Find<QComboBox>("cbClientMode")->currentIndex(), 0);
  // The entry is already in the configuration object, but the change mark waits for an edit to a
  // field. Closing now would therefore not ask about saving.
  QVERIFY(!window.Form->Changed());
  QVERIFY(!window.SaveEnabled());

  // Found under 16, the converted number, with the start values a new entry gets: database id 0
  // and the first client mode.
  const TDbConnectionSettings& added = window.Configuration.GetDbSettings(16);
  QCOMPARE(added.Name, std::string("Нова база"));
  QCOMPARE(added.ClientMode, TClientMode::etWebModule);
  QCOMPARE(added.DatabaseID, 0);
}

void TMainFormTest::savingNeedsADatabaseEntry() {
  QTemporaryDir folder;
  const QString file =
      WriteTextFile(folder, "no-entries.xml",
                    Version2Config("<host>h</host><PortNo>80</PortNo><commandPort>1</commandPort>"
                                   "<filePort>2</filePort>",
                                   ""));
  TEditorWindow window(file);
  window.Retype("edtHost", "other");
  QVERIFY(window.Form->Changed());
  // A change alone does not enable the button; the configuration needs an entry as well.
  QVERIFY(!window.SaveEnabled());
  window.Click("btnSave");
  // The click meets a disabled button, so neither a check nor a save runs and no message appears.
  QCOMPARE(window.Dialogs.Messages(), QStringList());
}

void TMainFormTest::missingFileIsReported() {
  QTemporaryDir folder;
  TEditorWindow window(folder.filePath("missing.xml"));
  QCOMPARE(window.Dialogs.Calls,
           QStringList({Message("Инициализация", "Не е зареден конфигурационнен файл!",
                                MB_ICONINFORMATION)}));
  // The two fixed lists are filled even without a file, with 4 and 3 items, but nothing is
  // selected in them. That differs from a loaded 0, which selects the first item.
  QCOMPARE(window.Find<QComboBox>("cbAuthMode")->count(), 4);
  QCOMPARE(window.Find<QComboBox>("cbAuthMode")->currentIndex(), -1);
  QCOMPARE(window.Find<QComboBox>("cbEventLogLevel")->count(), 3);
  QCOMPARE(window.Find<QComboBox>("cbEventLogLevel")->currentIndex(), -1);
  QCOMPARE(window.Edit("edtHost")->text(), QString());
  QCOMPARE(window.Edit("edtPortNo")->text(), QString());
  QCOMPARE(window.Find<QComboBox>("cbConfiguration")->count(), 0);
  // The failed load changes nothing the user typed, so it must not count as an edit.
  QVERIFY(!window.Form->Changed());
}

void TMainFormTest::passwordShownByCtrlAltH() {
  TEditorWindow window(DemoConfigFile());
  QLineEdit* password = window.Edit("edtPassword");
  const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
  QTest::keyClick(password, Qt::Key_H, ctrlAlt);
  QCOMPARE(password->echoMode(), QLineEdit::Normal);
  // The keys must be taken as a shortcut: the text stays as it was, with no "h" added.
  QCOMPARE(password->text(), QString("webgateway-demo"));
  QTest::keyClick(password, Qt::Key_H, ctrlAlt);
  QCOMPARE(password->echoMode(), QLineEdit::Password);
  QCOMPARE(password->text(), QString("webgateway-demo"));
  // Showing and hiding the password is not an edit.
  QVERIFY(!window.Form->Changed());
  // Other modifiers leave the key to the edit.
  for (Qt::KeyboardModifiers other :
       {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier),
        ctrlAlt | Qt::ShiftModifier}) {
    // The field is masked again at this point, so a wrong toggle would show as Normal.
    // Ctrl+Alt+Shift is among the others: the modifiers must match exactly.
    QTest::keyClick(password, Qt::Key_H, other);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
  }

  QLineEdit* keyPassword = window.Edit("edtKeyPassword");
  // SSL is off in the demo, so this field starts disabled and would get no keys; the comparison
  // below would then prove nothing.
  keyPassword->setEnabled(true);
  QTest::keyClick(keyPassword, Qt::Key_H, ctrlAlt);
  // The shortcut belongs to edtPassword; the key password stays masked.
  QCOMPARE(keyPassword->echoMode(), QLineEdit::Password);
}

void TMainFormTest::sslCheckBoxEnablesItsGroup() {
  TEditorWindow window(DemoConfigFile());
  // Searches all levels below the group box, so labels and buttons are covered as well as the
  // edits.
  const QList<QWidget*> controls = window.Find<QGroupBox>("gbxSSL")->findChildren<QWidget*>();
  // Guards the loops below, which would pass on an empty list. The four fields and three file
  // buttons alone make seven.
  QVERIFY(controls.size() >= 7);
  for (const QWidget* control : controls) QVERIFY(!control->isEnabled());
  QTest::keyClick(window.Find<QCheckBox>("chbUseSSL"), Qt::Key_Space);
  for (const QWidget* control : controls) QVERIFY(control->isEnabled());
  QVERIFY(window.Form->Changed());
  // Back to the loaded state: the change mark stays until a save or load.
  QTest::keyClick(window.Find<QCheckBox>("chbUseSSL"), Qt::Key_Space);
  // The controls follow the box in both directions, while the change mark does not go back with
  // it.
  for (const QWidget* control : controls) QVERIFY(!control->isEnabled());
  QVERIFY(window.Form->Changed());
}

int RunMainFormTests(int argc, char** argv) {
  TMainFormTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace kavet::testing

#include "main_form_test.moc"
