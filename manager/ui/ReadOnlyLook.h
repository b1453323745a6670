// Read-only edits that look read-only: the text can still be selected and
// copied, and the field takes the window's background instead of the white
// of a field that can be typed into.
#pragma once

class QWidget;

namespace trevlo {

// Makes a QLineEdit, QPlainTextEdit or QTextEdit read-only (or editable
// again) and gives it the matching background; other widgets are left alone.
// True when edit is one of those.
bool SetReadOnlyLook(QWidget* edit, bool readOnly);

}  // namespace trevlo
