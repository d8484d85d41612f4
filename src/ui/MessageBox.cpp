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

bool Confirm(QWidget* parent, const QString& text) {
    if (!Queued().isEmpty()) return Queued().takeFirst();
    QMessageBox box(QMessageBox::Question, QStringLiteral("Norvale"), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void Ask(QWidget* parent, const QString& text, const QString& caption, std::function<void(bool)> done) {
    if (!Queued().isEmpty()) {
        done(Queued().takeFirst());
        return;
    }
    auto* box =
        new QMessageBox(QMessageBox::Question, caption.isEmpty() ? QStringLiteral("Norvale") : caption, text,
                        QMessageBox::Yes | QMessageBox::No, parent);
    box->setObjectName(QStringLiteral("messageBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    QObject::connect(box, &QMessageBox::finished, box,
                     [done = std::move(done)](int result) { done(result == QMessageBox::Yes); });
    box->show();
}

void QueueAnswer(bool answer) {
    Queued().append(answer);
}

} // namespace MessageBox
