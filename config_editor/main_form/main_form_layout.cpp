// The window's controls and their places: the file row, one tab with the four
// groups, and the bottom bar.

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "config_editor/controls/edit_controls.h"
#include "config_editor/main_form/main_form.h"

namespace kavet {

namespace {

QString Caption(const char* utf8) { return QString::fromUtf8(utf8); }

// One row of a group: label, control, and optionally a button and the star
// of a required field.
class TGroupRows {
 public:
  // The layout belongs to the group box, and widgets added to it become the box's children. The
  // TGroupRows object itself only counts rows and may go out of scope once they are added.
  TGroupRows(QGroupBox& group) : grid_(new QGridLayout(&group)) {
    grid_->setColumnStretch(1, 1);
    grid_->setContentsMargins(8, 2, 8, 4);
    grid_->setHorizontalSpacing(6);
    grid_->setVerticalSpacing(2);
  }

  // The columns are fixed: label 0, control 1, button 2, star 3. A row without a button leaves
  // column 2 empty, so the stars of a group stay in line. The label is returned for callers that
  // hide it or give it another buddy.
  QLabel* Add(const char* label, QWidget* control, QWidget* button = nullptr,
              bool required = false) {
    auto* caption = new QLabel(Caption(label));
    caption->setBuddy(control);
    grid_->addWidget(caption, row_, 0);
    grid_->addWidget(control, row_, 1);
    if (button != nullptr) grid_->addWidget(button, row_, 2);
    if (required) grid_->addWidget(new QLabel(QStringLiteral("*")), row_, 3);
    ++row_;
    return caption;
  }

 private:
  QGridLayout* grid_;
  int row_ = 0;
};

// Returning the pointer with its own type lets a control be created, named and assigned in one
// expression.
template <class TControl>
TControl* Named(TControl* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

QLineEdit* NewEdit(const char* name) { return Named(new QLineEdit, name); }

// The digit filter does not check the range; a port is still tested by IsPort when the settings
// are saved.
QLineEdit* NewDigitsEdit(const char* name) {
  QLineEdit* edit = NewEdit(name);
  MakeDigitsOnly(*edit);
  edit->setMaximumWidth(110);
  return edit;
}

QComboBox* NewPickList(const char* name) { return Named(new QComboBox, name); }

QPushButton* NewButton(const char* text, const char* name) {
  auto* button = Named(new QPushButton(Caption(text)), name);
  // An auto-default button would react to Enter if the window were ever placed inside a QDialog.
  button->setAutoDefault(false);
  return button;
}

QPushButton* NewEllipsis(const char* name) {
  QPushButton* button = NewButton("...", name);
  button->setFixedWidth(28);
  return button;
}

}  // namespace

// Creates the controls and assigns the member pointers that the rest of the class uses unchecked,
// so it has to run before anything else touches them. It connects no handlers, which means that
// filling a list here cannot mark the configuration as changed.
void TfrmMain::CreateControls() {
  setWindowTitle(Caption("Kavet Rest Configuration Editor"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  setMinimumSize(580, 550);
  resize(588, 595);

  // Constructed on the window, this layout makes the window the parent of what is added to it,
  // directly or through nested layouts, and so its owner.
  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(6, 6, 6, 6);
  form->setSpacing(4);

  auto* fileRow = new QHBoxLayout;
  edtFilePath = NewEdit("edtFilePath");
  btnOpenConfigFile = NewEllipsis("btnOpenConfigFile");
  auto* fileLabel = new QLabel(Caption("Конфигурационен файл:"));
  fileLabel->setBuddy(edtFilePath);
  fileRow->addWidget(fileLabel);
  fileRow->addWidget(edtFilePath, 1);
  fileRow->addWidget(btnOpenConfigFile);
  form->addLayout(fileRow);

  auto* tabs = Named(new QTabWidget, "pcMain");
  auto* page = Named(new QWidget, "tsConfiguration");
  tabs->addTab(page, Caption("Конфигурация"));
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->setContentsMargins(6, 4, 6, 4);
  pageLayout->setSpacing(2);
  form->addWidget(tabs, 1);

  auto* gbxServer =
      Named(new QGroupBox(Caption(" Параметри за връзка с Кавет Server ")), "gbxServer");
  TGroupRows server(*gbxServer);
  edtHost = NewEdit("edtHost");
  edtCommandPort = NewDigitsEdit("edtCommandPort");
  edtFilePort = NewDigitsEdit("edtFilePort");
  // The star is only a label. The check behind it is in CheckAndStoreSettings, so a field made
  // required or optional has to be changed in both places.
  server.Add("Машина:", edtHost, nullptr, true);
  server.Add("Команден порт:", edtCommandPort, nullptr, true);
  server.Add("Файлов порт:", edtFilePort, nullptr, true);
  pageLayout->addWidget(gbxServer);

  auto* gbxSystem = Named(new QGroupBox(Caption(" Ситемни параметри ")), "gbxSystem");
  TGroupRows system(*gbxSystem);
  edtSysLogFile = NewEdit("edtSysLogFile");
  btnOpenLogFile = NewEllipsis("btnOpenLogFile");
  // This list and cbAuthMode stay empty here; FormShow or ShowSettings fills them from the pick
  // lists when the window is first shown.
  cbEventLogLevel = NewPickList("cbEventLogLevel");
  edtServiceName = NewEdit("edtServiceName");
  cbAuthMode = NewPickList("cbAuthMode");
  edtPortalUrl = NewEdit("edtPortalUrl");
  edtPortNo = NewDigitsEdit("edtPortNo");
  chbUseSSL = Named(new QCheckBox(Caption("Използвай SSL")), "chbUseSSL");
  system.Add("Системен журнален файл:", edtSysLogFile, btnOpenLogFile);
  system.Add("Ниво на журнала за събития:", cbEventLogLevel);
  // Kept in the file and saved back; not offered for editing.
  QLabel* serviceLabel = system.Add("Име на service:", edtServiceName);
  system.Add("Режим за вход:", cbAuthMode);
  QLabel* portalLabel = system.Add("Url на портала:", edtPortalUrl);
  // The check box sits beside the port it secures.
  auto* portRow = new QWidget;
  auto* portLayout = new QHBoxLayout(portRow);
  portLayout->setContentsMargins(0, 0, 0, 0);
  portLayout->setSpacing(16);
  portLayout->addWidget(edtPortNo);
  portLayout->addWidget(chbUseSSL);
  portLayout->addStretch(1);
  // Add made the wrapper the label's buddy, but it has no input of its own, so the port edit takes
  // its place.
  system.Add("Порт за връзка:", portRow, nullptr, true)->setBuddy(edtPortNo);
  // The casts give the braced list one element type, without which the loop would not compile.
  // Hidden fields still take part in loading and saving: ShowSettings fills them and
  // CheckAndStoreSettings reads them back, so removing them would lose both values.
  for (QWidget* hidden :
       {static_cast<QWidget*>(serviceLabel), static_cast<QWidget*>(edtServiceName),
        static_cast<QWidget*>(portalLabel), static_cast<QWidget*>(edtPortalUrl)}) {
    hidden->setVisible(false);
  }
  pageLayout->addWidget(gbxSystem);

  // Unlike the other groups this one is a member, because UseSSLClick goes through its children to
  // enable or disable them. A control added to the group follows the check box without further
  // code.
  gbxSSL = Named(new QGroupBox(Caption(" Параметри за SSL връзка ")), "gbxSSL");
  TGroupRows ssl(*gbxSSL);
  edtRootCert = NewEdit("edtRootCert");
  btnOpenRootCert = NewEllipsis("btnOpenRootCert");
  edtCertFile = NewEdit("edtCertFile");
  btnOpenCertFile = NewEllipsis("btnOpenCertFile");
  edtKeyFile = NewEdit("edtKeyFile");
  btnOpenKeyFile = NewEllipsis("btnOpenKeyFile");
  edtKeyPassword = NewEdit("edtKeyPassword");
  MakePasswordEdit(*edtKeyPassword);
  ssl.Add("RootCert файл:", edtRootCert, btnOpenRootCert);
  ssl.Add("Cert файл:", edtCertFile, btnOpenCertFile);
  ssl.Add("Key файл:", edtKeyFile, btnOpenKeyFile);
  ssl.Add("Парола за Key.pem:", edtKeyPassword);
  pageLayout->addWidget(gbxSSL);

  auto* gbxDatabases = Named(new QGroupBox(Caption(" Бази ")), "gbxDatabases");
  TGroupRows databases(*gbxDatabases);
  // The list starts empty, so the constructor's UpdateActions finds a count of 0 and keeps Save
  // disabled until an entry is loaded or added.
  cbConfiguration = NewPickList("cbConfiguration");
  btnAddConfigId = NewButton("+", "btnAddConfigId");
  btnAddConfigId->setFixedWidth(28);
  edtDatabaseID = NewDigitsEdit("edtDatabaseID");
  edtUsername = NewEdit("edtUsername");
  edtPassword = NewEdit("edtPassword");
  MakePasswordEdit(*edtPassword);
  AddPasswordRevealKey(*edtPassword);
  cbClientMode = NewPickList("cbClientMode");
  // The order of these two items is part of the logic: ShowSettings uses the enum value as the
  // position and StoreShownDbSettings takes position 1 as etWebPortal. Swapping them, or putting
  // one in front, would store the wrong mode.
  cbClientMode->addItem(Caption("Стандартен"));  // position 0: etWebModule
  cbClientMode->addItem(Caption("Портал"));      // position 1: etWebPortal
  databases.Add("Име:", cbConfiguration, btnAddConfigId, true);
  databases.Add("Идентификатор на базата:", edtDatabaseID, nullptr, true);
  databases.Add("Потребител:", edtUsername);
  databases.Add("Парола:", edtPassword);
  databases.Add("Режим:", cbClientMode);
  pageLayout->addWidget(gbxDatabases);
  // The stretch takes up spare height, so the groups stay together at the top when the window
  // grows.
  pageLayout->addStretch(1);

  auto* bottom = new QHBoxLayout;
  auto* hint =
      Named(new QLabel(Caption("Отбелязаните със звезда полета са задължителни !")), "lblHint");
  // A widget's font cannot be changed in place, so a copy is altered and set again.
  QFont hintFont = hint->font();
  hintFont.setBold(true);
  hint->setFont(hintFont);
  hint->setStyleSheet(QStringLiteral("color: red"));
  // The action is placed in no menu or toolbar; btnSave triggers it and mirrors its enabled state
  // through the connections in ConnectHandlers.
  actSave = new QAction(Caption("Запис"), this);
  actSave->setObjectName(QStringLiteral("actSave"));
  btnSave = NewButton("Запис", "btnSave");
  btnExit = NewButton("Изход", "btnExit");
  // The hint takes the spare width and so pushes both buttons to the right edge.
  bottom->addWidget(hint, 1);
  bottom->addWidget(btnSave);
  bottom->addWidget(btnExit);
  form->addLayout(bottom);
}

}  // namespace kavet
