// The folder and file choosers of the window. Tests may queue what the user would choose.
#pragma once

#include <QString>

class QWidget;

namespace FolderChooser {

// The chosen folder, or empty when the user cancelled.
QString Choose(QWidget* parent, const QString& title);
void QueueChoice(const QString& folder); // tests only

// A file to save under, with one filter entry; a name typed without an extension gets the suffix. The dialog
// asks before replacing a file. Empty when cancelled.
QString ChooseSaveFile(QWidget* parent, const QString& filter, const QString& suffix);

} // namespace FolderChooser
