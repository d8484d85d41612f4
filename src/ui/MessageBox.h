// Every message box of the program: caption "Norvale" unless another is given, Qt's own buttons in the
// user's language. Tests may queue answers for boxes they do not look at.
#pragma once

#include <QString>

class QWidget;

namespace MessageBox {

// Returns true for OK and Yes.
bool Show(QWidget* parent, const QString& text, bool yesNo = false, const QString& caption = {});

// The next boxes are answered with these values, in order, without being shown (tests only).
void QueueAnswer(bool answer);

} // namespace MessageBox
