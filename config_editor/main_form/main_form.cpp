/*
 * Moves the gateway's settings between the configuration objects and the window's fields, and
 * guards unsaved edits. FormShow or OpenConfigFile leads to LoadSettings, which fills the entry
 * list and has ShowSettings copy the objects into the fields; CheckAndStoreSettings goes the other
 * way before SaveSettings writes the file. FDBConnSettings points to the entry whose values the
 * database fields show, so the pointer and the fields must change together. FChanged, set by the
 * edit signals, decides with the list's count whether Save is enabled, and code that fills fields
 * itself puts the flag back afterwards.
 */
#include "config_editor/main_form/main_form.h"

#include <cstdint>
#include <memory>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

#include "config_editor/controls/list_controls.h"
#include "config_editor/dialogs/editor_dialogs_intf.h"
#include "config_editor/main_form/pick_lists.h"
#include "core/config/rest_server_configuration.h"
#include "core/helpers/number_text.h"
#include "core/shared/module_paths.h"
#include "platform/rtl/exceptions.h"

namespace kavet {

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString ToQ(const std::string& text) { return QString::fromStdString(text); }
std::string ToStd(const QString& text) { return text.toStdString(); }

const char* const kNotLoaded = "Не е зареден конфигурационнен файл!";
const char* const kInitCaption = "Инициализация";
const char* const kRefusedCaption = "Отказ";
const char* const kInvalidDatabaseId = "Невалиден идентификатор на база!";

// A port the gateway and the application server can use.
bool IsPort(const QString& text) {
  // An empty or non-numeric text leaves ok false; of the numbers, "0" and "65536" are the nearest
  // ones refused.
  bool ok = false;
  const int port = text.toInt(&ok);
  return ok && port >= 1 && port <= 65535;
}

// A number field as the save takes it: the run time's conversion, whose
// error ends the save.
int FieldToInt(const QLineEdit& edit) { return StrToInt(ToStd(edit.text())); }

}  // namespace

TfrmMain::TfrmMain(IEditorDialogs& Dialogs, TRestServerConfiguration& Configuration,
                   std::string ConfigFile, QWidget* Parent)
    : QWidget(Parent),
      FDialogs(Dialogs),
      FConfiguration(Configuration),
      FInitialConfigFile(std::move(ConfigFile)),
      // Bound from the start, so that a window without a loaded file can
      // still build and save a complete configuration.
      FRestConfig(&Configuration.ServerConnectionSettings()) {
  // The order matters: the handlers connect to controls that must exist by then, and the first
  // UpdateActions disables the save action once btnSave already follows it, so both start
  // disabled.
  CreateControls();
  ConnectHandlers();
  UpdateActions();
}

TfrmMain::~TfrmMain() = default;

// The name is appended without a separator, so ApplicationPath() has to end with one.
std::string TfrmMain::DefaultConfigFile() { return ApplicationPath() + "RestServerConfig.xml"; }

void TfrmMain::ConnectHandlers() {
  // These signals also fire when code sets a field, not just on typing, which is why ShowSettings
  // saves and restores FChanged.
  auto markChanged = [this] { SetChanged(true); };
  for (QLineEdit* edit : {edtHost, edtCommandPort, edtFilePort, edtSysLogFile, edtServiceName,
                          edtPortalUrl, edtPortNo, edtRootCert, edtCertFile, edtKeyFile,
                          edtKeyPassword, edtDatabaseID, edtUsername, edtPassword}) {
    connect(edit, &QLineEdit::textChanged, this, markChanged);
  }
  for (QComboBox* list : {cbEventLogLevel, cbAuthMode, cbClientMode}) {
    connect(list, &QComboBox::currentIndexChanged, this, markChanged);
  }
  connect(chbUseSSL, &QCheckBox::toggled, this, [this] { UseSSLClick(); });
  // A change of index made by code arrives here too, so methods that refill or move this list
  // block its signals meanwhile.
  connect(cbConfiguration, &QComboBox::currentIndexChanged, this,
          [this] { ConfigurationChange(); });
  connect(btnAddConfigId, &QPushButton::clicked, this, [this] { AddConfigId(); });
  connect(btnOpenConfigFile, &QPushButton::clicked, this, [this] { OpenConfigFile(); });
  connect(btnOpenLogFile, &QPushButton::clicked, this, [this] { ChooseFile(*edtSysLogFile); });
  connect(btnOpenRootCert, &QPushButton::clicked, this, [this] { ChooseFile(*edtRootCert); });
  connect(btnOpenCertFile, &QPushButton::clicked, this, [this] { ChooseFile(*edtCertFile); });
  connect(btnOpenKeyFile, &QPushButton::clicked, this, [this] { ChooseFile(*edtKeyFile); });
  connect(actSave, &QAction::triggered, this, [this] { ExecuteSave(); });
  // The button has no enabled logic of its own and copies the action's state on each change of the
  // action.
  connect(actSave, &QAction::changed, this, [this] { btnSave->setEnabled(actSave->isEnabled()); });
  connect(btnSave, &QPushButton::clicked, actSave, &QAction::trigger);
  connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmMain::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // A show event comes again whenever the window is shown anew; loading a second time would
  // overwrite the edits in the fields.
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TfrmMain::FormShow() {
  edtFilePath->setText(ToQ(FInitialConfigFile));
  if (QFileInfo(edtFilePath->text()).isFile()) {
    LoadSettings();
  } else {
    ShowMessageBox(Text(kNotLoaded), Text(kInitCaption), MB_ICONINFORMATION);
    // Filling the lists can move their current index and so mark the window as edited; the flag
    // from before is put back.
    const bool changed = FChanged;
    FillItemsFromIdNamePairs(*cbAuthMode, AuthModes());
    FillItemsFromIdNamePairs(*cbEventLogLevel, EventLogLevels());
    SetChanged(changed);
  }
  // The check box signals only a change of state, so a file whose UseSSL equals the box's present
  // state would leave the SSL group's controls unadjusted without this call.
  UseSSLClick();
}

void TfrmMain::LoadSettings() {
  {
    // Unblocked, clear() would run ConfigurationChange, which stores the fields into the old entry
    // and then looks up a selection that is gone.
    const QSignalBlocker blocker(cbConfiguration);
    cbConfiguration->clear();
  }
  FDBConnSettings = nullptr;  // loading frees the entries
  try {
    bool corrected = false;
    if (!edtFilePath->text().isEmpty()) {
      corrected = FConfiguration.LoadConfiguration(ToStd(edtFilePath->text()));
    }
    {
      const QSignalBlocker blocker(cbConfiguration);
      for (const TDbConnectionSettings* entry : FConfiguration.DbSettingsCollection()) {
        cbConfiguration->addItem(ToQ(entry->Name), entry->Id);
      }
      // Because the signals are blocked, ConfigurationChange does not run for this selection;
      // FDBConnSettings is set by hand below.
      if (cbConfiguration->count() > 0) cbConfiguration->setCurrentIndex(0);
    }
    // A file without database entries still shows its server settings.
    if (cbConfiguration->count() > 0) {
      FDBConnSettings = &FConfiguration.GetDbSettings(GetSelectedItemId(*cbConfiguration));
    }
    FRestConfig = &FConfiguration.ServerConnectionSettings();
    ShowSettings(false);
    // A load that returns true opens the file as already changed, so Save is available without an
    // edit.
    SetChanged(corrected);
  } catch (const std::exception&) {
    // What a failed load read must not be written under entries the list
    // does not show.
    FConfiguration.ConfigList().clear();
    // When the load itself threw, the list is still empty, and that turns Save off whatever
    // FChanged says.
    UpdateActions();
    ShowMessageBox(Text(kNotLoaded), Text(kInitCaption), MB_ICONINFORMATION);
  }
}

// Copies the settings into the fields without counting as an edit. DbOnly limits the copy to the
// database fields, so that switching entries does not overwrite server fields edited but not yet
// stored.
void TfrmMain::ShowSettings(bool DbOnly) {
  const bool changed = FChanged;
  if (!DbOnly) {
    // The items have to be there before SelectItemById looks for the stored ids further down.
    FillItemsFromIdNamePairs(*cbAuthMode, AuthModes());
    FillItemsFromIdNamePairs(*cbEventLogLevel, EventLogLevels());
  }
  if (FDBConnSettings != nullptr) {
    edtUsername->setText(ToQ(FDBConnSettings->UserName));
    edtPassword->setText(ToQ(FDBConnSettings->Password));
    edtDatabaseID->setText(QString::number(FDBConnSettings->DatabaseID));
    // The enum value serves as the list position, so the items must stand in the order of
    // TClientMode.
    cbClientMode->setCurrentIndex(static_cast<int>(FDBConnSettings->ClientMode));
  } else {
    edtUsername->clear();
    edtPassword->clear();
    edtDatabaseID->clear();
    cbClientMode->setCurrentIndex(-1);
  }
  if (!DbOnly) {
    const TRestServerConnectionSettings& rest = *FRestConfig;
    edtCommandPort->setText(QString::number(rest.CommandPort));
    edtHost->setText(ToQ(rest.Host));
    edtFilePort->setText(QString::number(rest.FilePort));
    edtPortNo->setText(QString::number(rest.Port));
    edtSysLogFile->setText(ToQ(rest.SysLogFile));
    edtServiceName->setText(ToQ(rest.ServiceName));
    edtKeyPassword->setText(ToQ(rest.SSLKeyPassword));
    edtPortalUrl->setText(ToQ(rest.PortalUrl));
    SelectItemById(*cbEventLogLevel, rest.EventLogLevel);
    SelectItemById(*cbAuthMode, rest.AuthMode);
    edtRootCert->setText(ToQ(rest.RootCertFile));
    edtCertFile->setText(ToQ(rest.CertFile));
    edtKeyFile->setText(ToQ(rest.KeyFile));
    // This can run UseSSLClick, which compares the box with FRestConfig; the pointer must already
    // be the one shown here, as LoadSettings sees to.
    chbUseSSL->setChecked(rest.UseSSL);
  }
  SetChanged(changed);
}

bool TfrmMain::SaveSettings() {
  if (!FConfiguration.SaveConfig(ToStd(edtFilePath->text()))) return false;
  ShowMessageBox(Text("Конфигурацията е записана успешно."), Text("Информация"),
                 MB_ICONINFORMATION);
  return true;
}

bool TfrmMain::ExecuteSave() {
  // ConfirmUnsavedChanges calls this directly, past the action's own enabled state, so the state
  // is checked here as well.
  if (!actSave->isEnabled()) return false;
  try {
    // The file is written only after every check has passed, and FChanged is cleared only after
    // the write succeeded. On any other way out the edits stay marked as unsaved.
    if (!CheckAndStoreSettings() || !SaveSettings()) return false;
    SetChanged(false);
    return true;
  } catch (const std::exception& error) {
    // A refused number or a failed write: the old file stays as it was.
    ShowException(error);
    return false;
  }
}

// Checks the fields and copies them into the configuration objects, still in memory. The database
// fields are stored first, so when a server field is refused afterwards the shown entry already
// holds its new values while the file is untouched.
bool TfrmMain::CheckAndStoreSettings() {
  if (cbConfiguration->count() > 0) {
    const int configId = GetSelectedItemId(*cbConfiguration);
    if (configId < 0) {
      ShowMessageBox(Text("Невалиден идентификатор на конфигурацията!\r"
                          "Трябва да е цяло неотрицателно число."),
                     Text(kRefusedCaption), MB_ICONERROR);
      return false;
    }
    if (!StoreShownDbSettings(FConfiguration.GetDbSettings(configId))) return false;
  }

  struct TRequiredField {
    const QLineEdit* Edit;
    bool Valid;
    const char* Message;
  };
  const TRequiredField required[] = {
      {edtHost, !edtHost->text().isEmpty(), "Невалидено име на машина!"},
      {edtCommandPort, IsPort(edtCommandPort->text()), "Невалиден команден порт!"},
      {edtFilePort, IsPort(edtFilePort->text()), "Невалиден файлов порт!"},
      {edtPortNo, IsPort(edtPortNo->text()), "Невалиден порт за връзка!"},
  };
  // Only the first failing field is reported, in the order of the table: an empty host hides a bad
  // port until the next try.
  for (const TRequiredField& field : required) {
    if (!field.Valid) {
      ShowMessageBox(Text(field.Message), Text(kRefusedCaption), MB_ICONERROR);
      return false;
    }
  }

  // Nothing is written to the server settings until all four required fields have passed.
  TRestServerConnectionSettings& rest = *FRestConfig;
  rest.Host = ToStd(edtHost->text());
  rest.PortalUrl = ToStd(edtPortalUrl->text());
  rest.AuthMode = GetSelectedItemId(*cbAuthMode);
  rest.ServiceName = ToStd(edtServiceName->text());
  rest.CommandPort = FieldToInt(*edtCommandPort);
  rest.FilePort = FieldToInt(*edtFilePort);
  rest.Port = FieldToInt(*edtPortNo);
  rest.SysLogFile = ToStd(edtSysLogFile->text());
  rest.EventLogLevel = GetSelectedItemId(*cbEventLogLevel);
  rest.UseSSL = chbUseSSL->isChecked();
  rest.RootCertFile = ToStd(edtRootCert->text());
  rest.CertFile = ToStd(edtCertFile->text());
  rest.KeyFile = ToStd(edtKeyFile->text());
  rest.SSLKeyPassword = ToStd(edtKeyPassword->text());
  return true;
}

// An empty id gives a message and false, but a text StrToInt refuses leaves as an exception. Each
// caller therefore handles both: ExecuteSave, ConfigurationChange and AddConfigId all call it
// inside a try.
bool TfrmMain::StoreShownDbSettings(TDbConnectionSettings& Settings) {
  if (edtDatabaseID->text().isEmpty()) {
    ShowMessageBox(Text(kInvalidDatabaseId), Text(kRefusedCaption), MB_ICONERROR);
    return false;
  }
  Settings.UserName = ToStd(edtUsername->text());
  Settings.Password = ToStd(edtPassword->text());
  Settings.DatabaseID = FieldToInt(*edtDatabaseID);
  // Any position other than 1, including -1 for no selection, is stored as etWebModule.
  Settings.ClientMode =
      cbClientMode->currentIndex() == 1 ? TClientMode::etWebPortal : TClientMode::etWebModule;
  return true;
}

// The list has already moved when this runs, so the fields belong to FDBConnSettings and not to
// the selected id. They are stored there first, and only then is the new entry shown.
void TfrmMain::ConfigurationChange() {
  // The entry shown so far keeps its edits; they are saved with the file.
  if (FDBConnSettings != nullptr) {
    bool kept = false;
    try {
      kept = StoreShownDbSettings(*FDBConnSettings);
    } catch (const std::exception& error) {
      ShowException(error);
    }
    if (!kept) {
      // The selection goes back to the entry whose fields were refused; blocked signals keep this
      // move from calling the method again.
      const QSignalBlocker blocker(cbConfiguration);
      SelectItemById(*cbConfiguration, FDBConnSettings->Id);
      return;
    }
  }
  try {
    // The pointer is assigned only if the lookup returns, so an exception leaves it on the entry
    // the fields still show.
    FDBConnSettings = &FConfiguration.GetDbSettings(GetSelectedItemId(*cbConfiguration));
    ShowSettings(true);
  } catch (const std::exception&) {
    // No entry for the selection: the fields keep showing the entry before.
  }
}

void TfrmMain::AddConfigId() {
  // ShowSettings at the end overwrites the database fields, so the entry shown now has to take its
  // edits first; if it refuses them, nothing is added.
  if (FDBConnSettings != nullptr) {
    try {
      if (!StoreShownDbSettings(*FDBConnSettings)) return;
    } catch (const std::exception& error) {
      ShowException(error);
      return;
    }
  }
  QString answer;
  int32_t configId = -1;
  // A cancelled prompt, a text that is no number and a negative number all end in the same
  // message. Zero is accepted.
  if (!FDialogs.InputQuery(this, Text("Идентификатор на конфигурацията"),
                           Text("Въведете идентификатор (цяло число):"), answer) ||
      !TryStrToInt(ToStd(answer), configId) || configId < 0) {
    ShowMessageBox(Text("Невалиден идентификатор!"), Text(kRefusedCaption), MB_ICONERROR);
    return;
  }
  if (cbConfiguration->findData(configId) >= 0 || FConfiguration.ConfigList().count(configId)) {
    ShowMessageBox(Text("Дублиран идентификатор!"), Text(kRefusedCaption), MB_ICONERROR);
    return;
  }
  QString name;
  if (!FDialogs.InputQuery(this, Text("Име на конфигурацията"), Text("Въведете име:"), name) ||
      name.isEmpty()) {
    return;
  }
  {
    // The entry is not in the configuration until AddDbSettings below, so ConfigurationChange must
    // not run and look it up yet.
    const QSignalBlocker blocker(cbConfiguration);
    cbConfiguration->addItem(name, configId);
    cbConfiguration->setCurrentIndex(cbConfiguration->count() - 1);
  }
  FDBConnSettings =
      &FConfiguration.AddDbSettings(std::make_unique<TDbConnectionSettings>(configId, ToStd(name)));
  ShowSettings(true);
  // Save also depends on the number of entries: with edits pending, the first entry added is what
  // enables it.
  UpdateActions();
}

void TfrmMain::OpenConfigFile() {
  if (!ConfirmUnsavedChanges()) return;
  const QString file = FDialogs.OpenFileName(this, ToQ(ApplicationPath()));
  if (file.isEmpty()) return;
  // LoadSettings takes the path from this field, so it is set first. The field is not among those
  // that mark a change.
  edtFilePath->setText(file);
  LoadSettings();
  // After a failed load FDBConnSettings is null, and this call empties the database fields of the
  // previous file's values.
  ShowSettings(true);
}

void TfrmMain::ChooseFile(QLineEdit& Edit) {
  QString folder = ToQ(ApplicationPath());
  if (!Edit.text().isEmpty()) {
    // The dialog starts beside the current file: "/var/log/gw.log" opens "/var/log" if that folder
    // exists, otherwise the program's folder.
    const QFileInfo current(Edit.text());
    if (current.dir().exists()) folder = current.absolutePath();
  }
  const QString file = FDialogs.OpenFileName(this, folder);
  if (!file.isEmpty()) Edit.setText(file);
}

void TfrmMain::UseSSLClick() {
  const bool useSSL = chbUseSSL->isChecked();
  // The children are switched one by one, labels and buttons included, while the group box itself
  // stays enabled.
  for (QWidget* control : gbxSSL->findChildren<QWidget*>()) control->setEnabled(useSSL);
  // Only a difference from the stored value marks a change, so showing a loaded file does not.
  // Switching back to the stored value does not clear the mark.
  if (useSSL != FRestConfig->UseSSL) SetChanged(true);
}

bool TfrmMain::ConfirmUnsavedChanges() {
  if (!FChanged) return true;
  switch (ShowMessageBox(Text("Конфигурацията е променена. Желаете ли да бъде записана?"),
                         Text("Предупреждение"), MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDYES:
      // A save that stopped at a check or failed keeps the user here.
      return ExecuteSave();
    case IDNO:
      return true;
    default:
      return false;
  }
}

void TfrmMain::closeEvent(QCloseEvent* Event) {
  if (ConfirmUnsavedChanges()) {
    Event->accept();
  } else {
    // An ignored close event keeps the window open, after Cancel as well as after a save that did
    // not succeed.
    Event->ignore();
  }
}

void TfrmMain::SetChanged(bool Value) {
  FChanged = Value;
  UpdateActions();
}

void TfrmMain::UpdateActions() { actSave->setEnabled(FChanged && cbConfiguration->count() > 0); }

int TfrmMain::ShowMessageBox(const QString& Text, const QString& Caption, int Flags) {
  return FDialogs.ShowMessageBox(this, Text, Caption, Flags);
}

void TfrmMain::ShowException(const std::exception& Error) {
  // As the run time's error display: a message not ending in a full stop
  // or other punctuation gets one.
  QString message = QString::fromUtf8(Error.what());
  // The compare goes by character code. Letters and digits, Cyrillic ones included, lie above the
  // full stop and get one, as do "?" and ":"; "!" and ")" lie below it and stay last.
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) message += QLatin1Char('.');
  ShowMessageBox(message, QString::fromLatin1(kApplicationTitle), MB_ICONERROR);
}

}  // namespace kavet
