#include "ui/FolderChooser.h"

#include <QFileDialog>
#include <QStringList>

namespace {

QStringList& Queued() {
    static QStringList choices; // GUI thread only
    return choices;
}

} // namespace

namespace FolderChooser {

QString Choose(QWidget* parent, const QString& title) {
    if (!Queued().isEmpty()) return Queued().takeFirst();
    // Qt's own dialog: it has an edit box for the path and speaks the user's language on every desktop.
    return QFileDialog::getExistingDirectory(parent, title, QString(),
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

void QueueChoice(const QString& folder) {
    Queued().append(folder);
}

QString ChooseSaveFile(QWidget* parent, const QString& filter, const QString& suffix) {
    if (!Queued().isEmpty()) return Queued().takeFirst();
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

} // namespace FolderChooser
