#pragma once
// What the editor's tests share: dialogs answered from a script, a window
// over a configuration object of its own, temporary files and key presses.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "config_editor/dialogs/editor_dialogs_intf.h"
#include "config_editor/main_form/main_form.h"
#include "core/config/rest_server_configuration.h"

class QLineEdit;

namespace kavet::testing {

// Answers every question from its queues and records it. A message box is
// recorded as "caption|text|flags"; an input box as "input:caption|prompt";
// a file choice as "file:folder". Without a queued answer a message box
// answers IDCANCEL (IDOK for a box with only OK), an input box and a file
// choice are cancelled.
class TScriptedDialogs final : public IEditorDialogs {
 public:
  int ShowMessageBox(QWidget* Owner, const QString& Text, const QString& Caption,
                     int Flags) override;
  bool InputQuery(QWidget* Owner, const QString& Caption, const QString& Prompt,
                  QString& Value) override;
  QString OpenFileName(QWidget* Owner, const QString& Folder) override;

  // The message boxes only, in order.
  QStringList Messages() const;
  // Forgets what was recorded so far.
  void Clear() { Calls.clear(); }

  std::deque<int> ButtonAnswers;
  std::deque<std::optional<QString>> InputAnswers;
  std::deque<QString> FileAnswers;
  QStringList Calls;
};

// "caption|text|flags" of one message box.
QString Message(const char* caption, const char* text, int flags);

// A window over a configuration object of its own, shown on the offscreen
// screen (which loads ConfigFile or reports it missing).
struct TEditorWindow {
  explicit TEditorWindow(const QString& ConfigFile);
  ~TEditorWindow();

  template <class TControl>
  TControl* Find(const char* name) const {
    return Form->findChild<TControl*>(QString::fromLatin1(name));
  }
  QLineEdit* Edit(const char* name) const;
  bool SaveEnabled() const;
  void Click(const char* button_name) const;
  // Replaces the edit's text by typing (select all, then the characters);
  // an empty text clears it.
  void Retype(const char* edit_name, const QString& text) const;

  TScriptedDialogs Dialogs;
  TRestServerConfiguration Configuration;
  std::unique_ptr<TfrmMain> Form;
};

// Types the text into the widget with one key press per character.
void TypeText(QWidget* widget, const QString& text);

// The demo configuration of the examples folder.
QString DemoConfigFile();
// Copies the demo configuration into the folder; returns the copy's path.
QString CopyDemoConfig(const QTemporaryDir& folder, const QString& name = "RestServerConfig.xml");
QString WriteTextFile(const QTemporaryDir& folder, const QString& name, const std::string& text);
std::string ReadFileBytes(const QString& path);

// A version-2 file (secrets in the legacy form; empty ones read as empty)
// with the given children of "ConnectionSettings" and "DbConnections".
std::string Version2Config(const std::string& connection_settings, const std::string& entries);

// The file read back with the configuration reader.
std::unique_ptr<TRestServerConfiguration> ReadBack(const QString& path);

}  // namespace kavet::testing
