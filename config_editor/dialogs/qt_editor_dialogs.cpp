/*
 * Shows the editor's modal dialogs and turns Qt's answers into the ID values the callers switch
 * on. ShowMessageBox splits its flags into an icon part and a button part, while the other two
 * report a cancel as false or as an empty string. No state is kept between calls.
 */
#include "config_editor/dialogs/qt_editor_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QString>
#include <QWidget>

namespace kavet {

namespace {

QMessageBox::Icon IconOf(int flags) {
  // The icon is the second hex digit of the flags, so the button choice in the lowest digit is
  // masked out first.
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// The texts break lines with a lone CR, which a Qt label does not show as one.
QString DisplayText(QString text) {
  // CR LF goes first; the other way round "a\r\nb" would end up with two breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

int TQtEditorDialogs::ShowMessageBox(QWidget* Owner, const QString& Text, const QString& Caption,
                                     int Flags) {
  if (Owner != nullptr) {
    QWidget* window = Owner->window();
    window->raise();
    window->activateWindow();
  }
  while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();

  QMessageBox box(IconOf(Flags), Caption, DisplayText(Text), QMessageBox::NoButton, Owner);
  if ((Flags & 0x0F) == MB_YESNOCANCEL) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and the box's close button count as Cancel, so they reach the caller as IDCANCEL.
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  const int pressed = box.exec();
  QApplication::processEvents();
  switch (pressed) {
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    case QMessageBox::Ok:
      return IDOK;
    default:
      return IDCANCEL;
  }
}

bool TQtEditorDialogs::InputQuery(QWidget* Owner, const QString& Caption, const QString& Prompt,
                                  QString& Value) {
  bool accepted = false;
  // Value is the starting text and receives the answer only on OK; a cancel leaves it untouched.
  const QString answer =
      QInputDialog::getText(Owner, Caption, Prompt, QLineEdit::Normal, Value, &accepted);
  if (accepted) Value = answer;
  return accepted;
}

QString TQtEditorDialogs::OpenFileName(QWidget* Owner, const QString& Folder) {
  return QFileDialog::getOpenFileName(Owner, QString(), Folder);
}

}  // namespace kavet
