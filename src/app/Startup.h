// Start-up of the desktop program: the splash window, the start-up work on a
// thread of its own, then the main window.
#pragma once

#include "service/ServiceClient.h"

#include <QObject>
#include <QStringList>

#include <thread>

class MainWindow;
class SplashWindow;

class Startup : public QObject {
    Q_OBJECT
public:
    explicit Startup(MainWindow& window);
    ~Startup() override; // waits for the start-up thread

    // Shows the splash window and asks the configuration service (when one is configured) on a thread of its
    // own; the window shows when both that and the fade-in are done. Escape on the splash window ends the
    // application with status 0. A newer version reported by the service opens its address and ends the
    // application with status 0.
    void run();
    SplashWindow* splash() const { return m_splash; }

signals:
    // The main window shows: start-up's own problems can be said now.
    void windowShown();

private:
    void workDone(const QStringList& siteNames);

    void showUpdateNotice();

    MainWindow& m_window;
    ServiceClient m_client;
    SplashWindow* m_splash = nullptr;
    std::thread m_thread;
};
