/*
 * Plays the user in the editor's tests: it answers the form's dialogs from queues, sends clicks
 * and key presses to controls found by name, and writes and reads the configuration files.
 * TEditorWindow hands its own Dialogs and Configuration to the TfrmMain it creates. A test
 * therefore queues its answers first, acts through Click or Retype, and then compares Calls or
 * Messages with strings built by Message.
 */
#include "tests/config_editor/editor_test_support.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <iterator>

namespace kavet::testing {

int TScriptedDialogs::ShowMessageBox(QWidget*, const QString& Text, const QString& Caption,
                                     int Flags) {
  Calls << QStringLiteral("%1|%2|%3").arg(Caption, Text).arg(Flags);
  // With the low four bits equal to MB_OK there is one possible answer, so the queue is not read:
  // a report shown between two questions uses up none of their answers.
  if ((Flags & 0x0F) == MB_OK) return IDOK;
  if (ButtonAnswers.empty()) return IDCANCEL;
  const int answer = ButtonAnswers.front();
  ButtonAnswers.pop_front();
  return answer;
}

bool TScriptedDialogs::InputQuery(QWidget*, const QString& Caption, const QString& Prompt,
                                  QString& Value) {
  Calls << QStringLiteral("input:%1|%2|%3").arg(Caption, Prompt, Value);
  if (InputAnswers.empty()) return false;
  const std::optional<QString> answer = InputAnswers.front();
  InputAnswers.pop_front();
  // A queued nullopt is a cancel at this place in the script; it is used up, and Value keeps what
  // the caller passed in.
  if (!answer) return false;
  Value = *answer;
  return true;
}

QString TScriptedDialogs::OpenFileName(QWidget*, const QString& Folder) {
  Calls << QStringLiteral("file:%1").arg(Folder);
  if (FileAnswers.empty()) return {};
  const QString answer = FileAnswers.front();
  FileAnswers.pop_front();
  return answer;
}

QStringList TScriptedDialogs::Messages() const {
  QStringList messages;
  for (const QString& call : Calls) {
    if (!call.startsWith(QLatin1String("input:")) && !call.startsWith(QLatin1String("file:"))) {
      messages << call;
    }
  }
  return messages;
}

QString Message(const char* caption, const char* text, int flags) {
  return QStringLiteral("%1|%2|%3")
      .arg(QString::fromUtf8(caption), QString::fromUtf8(text))
      .arg(flags);
}

// Dialogs and Configuration are declared before Form in the struct, so both exist when the form
// receives them; keep that order.
TEditorWindow::TEditorWindow(const QString& ConfigFile)
    : Form(std::make_unique<TfrmMain>(Dialogs, Configuration, ConfigFile.toStdString())) {
  Form->show();
}

TEditorWindow::~TEditorWindow() { Form.reset(); }

QLineEdit* TEditorWindow::Edit(const char* name) const { return Find<QLineEdit>(name); }

bool TEditorWindow::SaveEnabled() const { return Find<QPushButton>("btnSave")->isEnabled(); }

void TEditorWindow::Click(const char* button_name) const {
  QTest::mouseClick(Find<QPushButton>(button_name), Qt::LeftButton);
}

void TEditorWindow::Retype(const char* edit_name, const QString& text) const {
  QLineEdit* edit = Edit(edit_name);
  // Ctrl+A selects the old text, so the first typed character replaces it. Key events also emit
  // textEdited, which setText does not.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) {
    QTest::keyClick(edit, Qt::Key_Delete);
  } else {
    TypeText(edit, text);
  }
}

void TypeText(QWidget* widget, const QString& text) {
  for (const QChar character : text) {
    // The key code of a Latin letter or digit; other characters arrive as text.
    const char latin = character.toLatin1();
    // 'c' gives Key_A + 2, which is Key_C, and 'C' gives the same key; the case travels in the
    // text argument. A Cyrillic letter has no Latin-1 form and ends in Key_unknown.
    const Qt::Key key = (latin >= 'a' && latin <= 'z')   ? Qt::Key(Qt::Key_A + (latin - 'a'))
                        : (latin >= 'A' && latin <= 'Z') ? Qt::Key(Qt::Key_A + (latin - 'A'))
                        : (latin >= '0' && latin <= '9') ? Qt::Key(Qt::Key_0 + (latin - '0'))
                                                         : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, widget, key, QString(character), Qt::NoModifier);
  }
}

QString DemoConfigFile() {
  return QStringLiteral(KAVET_TEST_SOURCE_DIR "/examples/RestServerConfig.xml");
}

QString CopyDemoConfig(const QTemporaryDir& folder, const QString& name) {
  const QString copy = folder.filePath(name);
  // QFile::copy does not overwrite an existing file, so an earlier copy has to go first.
  QFile::remove(copy);
  QFile::copy(DemoConfigFile(), copy);
  // QFile::copy carries over the source's permissions; a read-only source would otherwise give a
  // copy that a test cannot save to.
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  return copy;
}

QString WriteTextFile(const QTemporaryDir& folder, const QString& name, const std::string& text) {
  const QString path = folder.filePath(name);
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path.toStdString(), std::ios::binary | std::ios::trunc) << text;
  return path;
}

std::string ReadFileBytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Version2Config(const std::string& connection_settings, const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<RestServerConfiguration Version=\"2\">\n"
         "<ConnectionSettings>" +
         connection_settings + "</ConnectionSettings>\n<DbConnections>" + entries +
         "</DbConnections>\n</RestServerConfiguration>\n";
}

std::unique_ptr<TRestServerConfiguration> ReadBack(const QString& path) {
  // A fresh object, so that a test sees what is in the file and not what the window still holds in
  // memory.
  auto configuration = std::make_unique<TRestServerConfiguration>();
  configuration->LoadConfiguration(path.toStdString());
  return configuration;
}

}  // namespace kavet::testing
