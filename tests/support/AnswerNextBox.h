// Answers the next message box the program shows, after handing its text to the test.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

// The timer lives as long as context (the application when none is given) and gives up after 20 s.
inline void AnswerNextBox(QMessageBox::StandardButton answer, QString* seenText = nullptr,
                          QObject* context = nullptr) {
    auto* timer = new QTimer(context ? context : qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A job's question leaves the window usable: it is not modal.
        if (!box)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<QMessageBox*>(w); shown && shown->isVisible()) box = shown;
        if (!box) {
            if (++*tries > 800) timer->deleteLater();
            return;
        }
        timer->deleteLater();
        if (seenText) *seenText = box->text();
        if (QAbstractButton* b = box->button(answer)) QTest::mouseClick(b, Qt::LeftButton);
    });
    timer->start(25);
}
