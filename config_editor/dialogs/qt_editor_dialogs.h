#pragma once
// The editor's dialogs on Qt: QMessageBox, QInputDialog and QFileDialog.

#include "config_editor/dialogs/editor_dialogs_intf.h"

namespace kavet {

class TQtEditorDialogs final : public IEditorDialogs {
 public:
  // Brings the owner's window to the front, resets an override cursor, shows
  // the box and lets pending events run before returning.
  int ShowMessageBox(QWidget* Owner, const QString& Text, const QString& Caption,
                     int Flags) override;
  bool InputQuery(QWidget* Owner, const QString& Caption, const QString& Prompt,
                  QString& Value) override;
  QString OpenFileName(QWidget* Owner, const QString& Folder) override;
};

}  // namespace kavet
