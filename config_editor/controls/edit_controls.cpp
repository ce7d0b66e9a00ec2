/*
 * Gives existing line edits their input rules: digits only, asterisk masking, and a key that
 * reveals the text. The helper objects are all children of the edit they serve, so they are
 * destroyed with it and callers keep nothing. The reveal filter has no state of its own; it reads
 * and flips the edit's echo mode.
 */
#include "config_editor/controls/edit_controls.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace kavet {

namespace {

// The platform styles mask with a bullet; the window's passwords show '*'.
class TAsteriskPasswordStyle final : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

class TPasswordRevealFilter final : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is dropped before the exact comparison, but an added Shift still prevents a
    // match.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() != Qt::Key_H || modifiers != (Qt::ControlModifier | Qt::AltModifier)) {
      return false;
    }
    // The cast holds because AddPasswordRevealKey, which takes a QLineEdit, is the one place that
    // installs this filter.
    auto* edit = static_cast<QLineEdit*>(watched);
    edit->setEchoMode(edit->echoMode() == QLineEdit::Password ? QLineEdit::Normal
                                                              : QLineEdit::Password);
    return true;
  }
};

}  // namespace

void MakeDigitsOnly(QLineEdit& Edit) {
  // setValidator takes no ownership, hence the edit as parent.
  Edit.setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &Edit));
}

void MakePasswordEdit(QLineEdit& Edit) {
  auto* style = new TAsteriskPasswordStyle();
  style->setParent(&Edit);  // a widget does not own the style it is given
  Edit.setStyle(style);
  Edit.setEchoMode(QLineEdit::Password);
}

void AddPasswordRevealKey(QLineEdit& Edit) {
  Edit.installEventFilter(new TPasswordRevealFilter(&Edit));
}

}  // namespace kavet
