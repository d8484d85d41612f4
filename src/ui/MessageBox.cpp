#include "ui/MessageBox.h"

#include <QList>
#include <QMessageBox>

namespace {

QList<bool>& Queued() {
    static QList<bool> answers; // GUI thread only
    return answers;
}

} // namespace

namespace MessageBox {

bool Show(QWidget* parent, const QString& text, bool yesNo, const QString& caption) {
    if (!Queued().isEmpty()) return Queued().takeFirst();
    QMessageBox box(yesNo ? QMessageBox::Question : QMessageBox::Information,
                    caption.isEmpty() ? QStringLiteral("Norvale") : caption, text,
                    yesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    return box.exec() == (yesNo ? QMessageBox::Yes : QMessageBox::Ok);
}

void QueueAnswer(bool answer) {
    Queued().append(answer);
}

} // namespace MessageBox
