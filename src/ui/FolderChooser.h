// The folder browser of the window. Tests may queue the folder the user would choose.
#pragma once

#include <QString>

class QWidget;

namespace FolderChooser {

// The chosen folder, or empty when the user cancelled.
QString Choose(QWidget* parent, const QString& title);
void QueueChoice(const QString& folder); // tests only

} // namespace FolderChooser
