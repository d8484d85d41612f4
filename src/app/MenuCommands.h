// The menu bar's commands: the download options, the settings dialogs, help pages, the about box.
#pragma once

#include "app/LoginPages.h"
#include "settings/DownloadOptions.h"
#include "text/FixedTexts.h"

#include <QList>
#include <QObject>

#include <cstdint>
#include <utility>

class MainWindow;
class SettingsStore;
class QAction;
class QMenu;

// The items of the menu bar, as the main window's form holds them.
struct MenuActions {
    QList<QMenu*> popups; // each brings its items up to date as it opens
    QAction* spacer = nullptr;
    QList<std::pair<QAction*, DownloadOption>> options; // option items, each with the option it flips
    QList<std::pair<QAction*, LoginSite>> logins;
    QAction* downloadSettings = nullptr;
    QAction* fileNameSettings = nullptr;
    QAction* proxySettings = nullptr;
    QAction* checkFiles = nullptr;
    QAction* usage = nullptr;
    QAction* consult = nullptr;
    QAction* feedback = nullptr;
    QAction* fileTools = nullptr;
    QAction* version = nullptr;
};

// The setting "limit-rate" as the rate of every transfer from now on (a text that is no rate: no limit).
void ApplyLimitRate(const QString& dataDir);
// The login browser's proxy (as far as Qt's proxies go: HTTP and SOCKS5); empty for the environment's.
void ApplyBrowserProxy(const QString& url);
// The proxy of every request from now on, the login browser's too; empty for the environment's proxy
// variables.
void ApplyProxyEverywhere(const QString& url);

class MenuCommands : public QObject {
    Q_OBJECT
public:
    MenuCommands(MainWindow& window, SettingsStore& settings, const MenuActions& actions);

    // Check marks from the options.
    void updateStates();

private:
    void toggleOption(QAction* action, DownloadOption option);
    void editDownloadSettings();
    void openHelp(HelpPage page);
    void editFileNameSettings();
    void editProxySettings();

    MainWindow& m_window;
    SettingsStore& m_settings;
    MenuActions m_actions;
};
