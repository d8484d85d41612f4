// A fresh main window per test on a temporary data folder, pointed at a demo site on 127.0.0.1 (its hosts set
// for both layouts, and put back when the test ends).
#pragma once

#include "AnswerNextBox.h"
#include "DemoSiteFixture.h"
#include "WindowControls.h"
#include "app/JobController.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "base/Utf16.h"
#include "core/JobRunner.h"
#include "net/CookieStore.h"
#include "settings/Settings.h"
#include "site/ClassifyAddress.h"
#include "text/FixedTexts.h"
#include "ui/AlbumGrid.h"
#include "ui/HistoryComboBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

class WindowTest : public DemoSiteFixture {
protected:
    std::unique_ptr<JobRunner> runner;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<WindowControls> controls;
    bool startWithoutAddress = false; // open() leaves the address box empty, as a start with nothing to paste

    // Starts the site (when options are given; change alters its albums first: a failing picture, a missing
    // cover), builds the window and finishes its start-up.
    void open(const DemoOptions* options = nullptr, const std::function<void(DemoSite&)>& change = {}) {
        if (options) {
            startSite(*options, change);
            if (HasFatalFailure()) return;
        }
        CookieStore::Shared().clear();
        runner = std::make_unique<JobRunner>();
        settings = std::make_unique<SettingsStore>(dataDir.path() + "/");
        window = std::make_unique<MainWindow>(*runner, *settings);
        window->initialise(QString(), false);
        controls = std::make_unique<WindowControls>(*window);
        ui().addressBox->setEditText(site && !startWithoutAddress ? site->memberListAddress() : QString());
        ui().savePathBox->setEditText(dataDir.path() + "/save/");
        window->startupDone(BuiltInSiteNames());
        // The offscreen screen is 800×600, narrower than the window's first size, which start-up fits to
        // it; the grid tests count on the first size's six thumbnails a row.
        window->resize(900, 620);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    const WindowControls& ui() { return *controls; }

    void TearDown() override {
        controls.reset();
        window.reset(); // stops and waits for the jobs
        runner.reset();
        settings.reset();
        DemoSiteFixture::TearDown();
    }

    bool waitFor(const std::function<bool()>& done, int ms = 30000) { return QTest::qWaitFor(done, ms); }
    // The window leaves a job's mode once the job's end reached it, after all the job said.
    void listingOver() {
        ASSERT_TRUE(waitFor([&] { return !window->mode().testFlag(WindowMode::Listing); }));
    }
    void downloadOver() {
        ASSERT_TRUE(waitFor([&] { return !window->mode().testFlag(WindowMode::Downloading); }));
    }
    QString stage() { return ui().stageLine->text(); }

    // Answers the next message box the program shows, after handing it to check (text, buttons).
    void answerNextBox(QMessageBox::StandardButton answer, QString* seenText = nullptr) {
        AnswerNextBox(answer, seenText, window.get());
    }
};
