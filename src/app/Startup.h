// Start-up of the desktop program: Qt's own texts in Chinese, the splash window, the start-up work on a
// thread of its own, then the main window.
#pragma once

#include <QObject>
#include <QStringList>

#include <thread>

class CNorvaleDlg;
class CSplashScreenEx;
class QApplication;

// Qt's zh_CN translations (standard buttons, file dialog). False when they are not installed.
bool InstallChineseTranslations(QApplication& app);

// The site box's names in site order (item 7 is Yupoo), for when no configuration service answers.
QStringList BuiltInSiteNames();

class Startup : public QObject {
    Q_OBJECT
public:
    explicit Startup(CNorvaleDlg& window);
    ~Startup() override; // waits for the start-up thread

    // Shows the splash window and starts the work; the window shows when both the work and the fade-in are
    // done. Escape on the splash window ends the application with status 0.
    void run();
    CSplashScreenEx* splash() const { return m_splash; }

signals:
    void finished();

private:
    void workDone(const QStringList& siteNames);

    CNorvaleDlg& m_window;
    CSplashScreenEx* m_splash = nullptr;
    std::thread m_thread;
};
