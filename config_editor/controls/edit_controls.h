#pragma once
// Line edits as the window uses them.

class QLineEdit;

namespace kavet {

// Accepts decimal digits only (typed or pasted).
void MakeDigitsOnly(QLineEdit& Edit);

// Shows '*' for each character.
void MakePasswordEdit(QLineEdit& Edit);

// Ctrl+Alt+H (exactly these modifiers) in the edit switches it between
// showing '*' and showing the text; the key press goes no further.
void AddPasswordRevealKey(QLineEdit& Edit);

}  // namespace kavet
