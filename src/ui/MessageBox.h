// Every message box of the program: caption "Norvale" unless another is given, Qt's own buttons in the
// user's language. Tests may queue answers for boxes they do not look at.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace MessageBox {

// Returns true for OK and Yes.
bool Show(QWidget* parent, const QString& text, bool yesNo = false, const QString& caption = {});
// A question whose Yes loses work: No is the default (Enter) and the answer to Escape.
bool Confirm(QWidget* parent, const QString& text);

// A question of two choices, Yes and No under these texts: No is the default and the answer to Escape.
bool Choose(QWidget* parent, const QString& text, const QString& yesText, const QString& noText);

// A Yes/No question that leaves the window usable while it is open (a job's question: the stop button
// stays within reach); done gets the answer once the user gave it or closed the box (No).
void Ask(QWidget* parent, const QString& text, const QString& caption, std::function<void(bool)> done);

// A word the user must see (a job's notice) in an OK box over the window, without waiting for it: the caller
// goes on at once. Not modal: the window and its close box stay usable. Boxes that come while one is open are
// shown one after another. details: shown under "详细信息" (the words of the library that failed, say).
void Notify(QWidget* parent, const QString& text, const QString& details = {});

// The next boxes are answered with these values, in order, without being shown (tests only).
void QueueAnswer(bool answer);

} // namespace MessageBox
