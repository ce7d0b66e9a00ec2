#pragma once
// Everything the editor asks the user in a window of its own: message boxes,
// input boxes and the choice of a file. The window reaches them only through
// this interface; the program uses the Qt dialogs, tests answer from a script.

class QString;
class QWidget;

namespace kavet {

// Message box flags and results, with the values of the system message box
// the editor's texts were written for.
enum TMessageBoxFlag : int {
  MB_OK = 0x00,
  MB_YESNOCANCEL = 0x03,
  MB_ICONERROR = 0x10,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
};
enum TMessageBoxResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class IEditorDialogs {
 public:
  virtual ~IEditorDialogs() = default;

  // Shows Text under Caption with the icon and buttons of Flags; returns the
  // button pressed (IDCANCEL when the box is closed otherwise).
  virtual int ShowMessageBox(QWidget* Owner, const QString& Text, const QString& Caption,
                             int Flags) = 0;
  // Asks for one line of text, starting with Value. False when cancelled;
  // Value then keeps what it held.
  virtual bool InputQuery(QWidget* Owner, const QString& Caption, const QString& Prompt,
                          QString& Value) = 0;
  // Lets the user choose an existing file, starting in Folder, without a
  // filter. Empty when cancelled.
  virtual QString OpenFileName(QWidget* Owner, const QString& Folder) = 0;
};

}  // namespace kavet
