#pragma once
// TfrmMain: the configuration editor's window. An administrator opens the
// gateway's configuration file, edits the server settings and the database
// entries, and saves the file. The window works on a configuration object
// that outlives it (the program passes the process-wide one) and asks every
// question through IEditorDialogs.

#include <exception>
#include <string>

#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QString;

namespace kavet {

class IEditorDialogs;
class TDbConnectionSettings;
class TRestServerConfiguration;
class TRestServerConnectionSettings;

class TfrmMain final : public QWidget {
 public:
  // The caption of the standard error display.
  static constexpr const char* kApplicationTitle = "GatewaySetupTool";

  // ConfigFile goes into the path field when the window is first shown, and
  // is loaded then when it exists.
  TfrmMain(IEditorDialogs& Dialogs, TRestServerConfiguration& Configuration, std::string ConfigFile,
           QWidget* Parent = nullptr);
  ~TfrmMain() override;

  // "RestServerConfig.xml" in the program's own folder.
  static std::string DefaultConfigFile();

  // Something was edited since the last load or save.
  bool Changed() const { return FChanged; }

 protected:
  void showEvent(QShowEvent* Event) override;
  // Leaving asks whether to save unsaved changes, whichever way the window
  // is closed.
  void closeEvent(QCloseEvent* Event) override;

 private:
  void CreateControls();  // main_form_layout.cpp
  void ConnectHandlers();

  void FormShow();
  void LoadSettings();
  void ShowSettings(bool DbOnly);
  bool SaveSettings();

  // The save action; true when the file was written.
  bool ExecuteSave();
  bool CheckAndStoreSettings();
  // Puts the database fields into Settings. False, after a message, when the
  // database id field holds no valid number.
  bool StoreShownDbSettings(TDbConnectionSettings& Settings);

  void ConfigurationChange();
  void AddConfigId();
  void OpenConfigFile();
  void ChooseFile(QLineEdit& Edit);
  void UseSSLClick();
  // With unsaved changes, asks whether to save them. True when the caller
  // may go on: No, or Yes and the file was written.
  bool ConfirmUnsavedChanges();

  void SetChanged(bool Value);
  void UpdateActions();
  int ShowMessageBox(const QString& Text, const QString& Caption, int Flags);
  // The application's standard error display.
  void ShowException(const std::exception& Error);

  IEditorDialogs& FDialogs;
  TRestServerConfiguration& FConfiguration;
  std::string FInitialConfigFile;
  bool FShown = false;

  TDbConnectionSettings* FDBConnSettings = nullptr;  // owned by the configuration's table
  TRestServerConnectionSettings* FRestConfig;        // owned by the configuration
  bool FChanged = false;

  // Controls; the window owns them as their Qt parent.
  QLineEdit* edtFilePath = nullptr;
  QPushButton* btnOpenConfigFile = nullptr;
  QLineEdit* edtHost = nullptr;
  QLineEdit* edtCommandPort = nullptr;
  QLineEdit* edtFilePort = nullptr;
  QLineEdit* edtSysLogFile = nullptr;
  QPushButton* btnOpenLogFile = nullptr;
  QComboBox* cbEventLogLevel = nullptr;
  QLineEdit* edtServiceName = nullptr;
  QComboBox* cbAuthMode = nullptr;
  QLineEdit* edtPortalUrl = nullptr;
  QLineEdit* edtPortNo = nullptr;
  QCheckBox* chbUseSSL = nullptr;
  QGroupBox* gbxSSL = nullptr;
  QLineEdit* edtRootCert = nullptr;
  QPushButton* btnOpenRootCert = nullptr;
  QLineEdit* edtCertFile = nullptr;
  QPushButton* btnOpenCertFile = nullptr;
  QLineEdit* edtKeyFile = nullptr;
  QPushButton* btnOpenKeyFile = nullptr;
  QLineEdit* edtKeyPassword = nullptr;
  QComboBox* cbConfiguration = nullptr;
  QPushButton* btnAddConfigId = nullptr;
  QLineEdit* edtDatabaseID = nullptr;
  QLineEdit* edtUsername = nullptr;
  QLineEdit* edtPassword = nullptr;
  QComboBox* cbClientMode = nullptr;
  QAction* actSave = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnExit = nullptr;
};

}  // namespace kavet
