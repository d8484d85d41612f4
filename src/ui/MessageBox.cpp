/*
 * Puts up the program's message boxes in two ways: some calls block in exec() and return the
 * answer, others open a non-modal box and return at once. Each of the entry points that would open
 * a box first looks in a shared queue of prepared answers and takes one from there instead.
 * Notices also wait in a list of their own, where the destruction of one box brings up the next.
 * Both lists are unlocked statics, so calls belong on the GUI thread.
 */
#include "ui/MessageBox.h"

#include <QAbstractButton>
#include <QList>
#include <QMessageBox>
#include <QPointer>

namespace {

QList<bool>& Queued() {
    static QList<bool> answers; // GUI thread only
    return answers;
}

struct Notice {
    // Turns null when the window is destroyed, so a waiting notice never holds a dangling parent.
    // A null parent counts as a window already gone.
    QPointer<QWidget> parent;
    QString text;
    QString details;
};

// The notices not yet answered, the one on screen first (GUI thread only).
QList<Notice>& Notices() {
    static QList<Notice> notices;
    return notices;
}

void ShowFirstNotice() {
    while (!Notices().isEmpty() && !Notices().first().parent)
        Notices().removeFirst(); // its window is gone
    if (Notices().isEmpty()) return;
    const Notice& n = Notices().first();
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Norvale"), n.text, QMessageBox::Ok,
                                n.parent);
    box->setObjectName(QStringLiteral("messageBox"));
    if (!n.details.isEmpty()) box->setDetailedText(n.details);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Gone when answered, or with its window: either way the next one's turn.
    QObject::connect(box, &QObject::destroyed, [] {
        // The entry stays in the list while its box is open, which is how Notify knows to wait.
        // With A, B and C queued, A's destruction removes A and shows B.
        if (!Notices().isEmpty()) Notices().removeFirst();
        ShowFirstNotice();
    });
    // Not modal: a window blocked by a box never hears its close box, and a notice asks nothing.
    box->setWindowModality(Qt::NonModal);
    box->show();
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

bool Choose(QWidget* parent, const QString& text, const QString& yesText, const QString& noText) {
    if (!Queued().isEmpty()) return Queued().takeFirst();
    QMessageBox box(QMessageBox::Question, QStringLiteral("Norvale"), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    // An empty text keeps Qt's own label, which Confirm relies on.
    if (!yesText.isEmpty()) box.button(QMessageBox::Yes)->setText(yesText);
    if (!noText.isEmpty()) box.button(QMessageBox::No)->setText(noText);
    return box.exec() == QMessageBox::Yes;
}

bool Confirm(QWidget* parent, const QString& text) {
    return Choose(parent, text, {}, {});
}

void Ask(QWidget* parent, const QString& text, const QString& caption, std::function<void(bool)> done) {
    if (!Queued().isEmpty()) {
        // Here done runs before Ask returns; otherwise it runs later, from the event loop.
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

void Notify(QWidget* parent, const QString& text, const QString& details) {
    if (!Queued().isEmpty()) {
        // The value is ignored but used up: after queuing true, false, a Notify leaves false for
        // the next box.
        Queued().removeFirst();
        return;
    }
    Notices().append({parent, text, details});
    // A larger size means a box is already open, and its destruction will reach this notice.
    if (Notices().size() == 1) ShowFirstNotice();
}

void QueueAnswer(bool answer) {
    Queued().append(answer);
}

} // namespace MessageBox
