// A fresh main window per test on a temporary data folder, pointed at a demo site on 127.0.0.1.
#pragma once

#include "DemoSite.h"
#include "app/CNorvaleDlg.h"
#include "app/Startup.h"
#include "listing/ClassifyAddress.h"
#include "core/CoreState.h"
#include "core/FixedTexts.h"
#include "net/CookieStore.h"
#include "ui/CComboBox2.h"
#include "ui/CMyGridCtrl.h"
#include "ui_CNorvaleDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

inline QString U(const char16_t* s) {
    return QString::fromUtf16(s);
}

class WindowTest : public ::testing::Test {
protected:
    QTemporaryDir dataDir;
    std::unique_ptr<DemoSite> site;
    std::unique_ptr<CoreState> state;
    std::unique_ptr<CNorvaleDlg> window;

    // Starts the site (when options are given), builds the window and finishes its start-up.
    void open(const DemoOptions* options = nullptr) {
        if (options) {
            site = std::make_unique<DemoSite>(*options);
            shape(*site);
            ASSERT_GT(site->start(), 0);
            qputenv("NORVALE_SITE_MAIN_HOST", QByteArray::fromStdString(site->hostPort()));
        }
        CookieStore::Shared().clear();
        state = std::make_unique<CoreState>(dataDir.path() + "/");
        window = std::make_unique<CNorvaleDlg>(*state);
        window->initialise(QString(), false);
        ui().addressBox->setEditText(site ? site->memberListAddress() : QString());
        ui().savePathBox->setEditText(dataDir.path() + "/save/");
        window->startupDone(BuiltInSiteNames());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    virtual void shape(DemoSite&) {}
    Ui::CNorvaleDlg& ui() { return window->ui(); }

    void TearDown() override {
        window.reset(); // stops and waits for the jobs
        state.reset();
        site.reset();
        qunsetenv("NORVALE_SITE_MAIN_HOST");
    }

    bool waitFor(const std::function<bool()>& done, int ms = 30000) { return QTest::qWaitFor(done, ms); }
    QString stage() { return ui().stageLine->text(); }

    // Answers the next message box the program shows, after handing it to check (text, buttons).
    void answerNextBox(QMessageBox::StandardButton answer, QString* seenText = nullptr) {
        auto* timer = new QTimer(window.get());
        auto tries = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, timer, [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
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
};
