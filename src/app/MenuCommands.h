// The menu bar's commands: option bits of the current site, the settings dialogs, help pages, the about box.
#pragma once

#include "app/LoginPages.h"

#include <QList>
#include <QObject>

#include <cstdint>
#include <utility>

class JobState;
class MainWindow;
class QAction;
class QMenu;

// The items of the menu bar, as the main window's form holds them.
struct MenuActions {
    QList<QMenu*> popups; // each brings its items up to date as it opens
    QMenu* importExportMenu = nullptr;
    QAction* spacer = nullptr;
    QList<std::pair<QAction*, uint16_t>> options; // option items, each with the bit it flips
    QAction* yupooLarge = nullptr;                // an option of the Yupoo site only
    QList<QAction*> taobaoOptions;                // options of the Taobao site only
    QList<std::pair<QAction*, LoginSite>> logins;
    QAction* downloadSettings = nullptr;
    QAction* fileNameSettings = nullptr;
    QAction* usage = nullptr;
    QAction* consult = nullptr;
    QAction* feedback = nullptr;
    QAction* fileTools = nullptr;
    QAction* version = nullptr;
};

// What an option item does to the bits: most flip theirs; the two Taobao bits exclude each other.
uint16_t FlagsAfterToggle(uint16_t flags, uint16_t bit);

class MenuCommands : public QObject {
    Q_OBJECT
public:
    MenuCommands(MainWindow& window, JobState& state, const MenuActions& actions);

    // Check marks and enabled states from the current site's option bits.
    void updateStates();

private:
    void toggleOption(QAction* action, uint16_t bit);
    void editDownloadSettings();
    void editFileNameSettings();

    MainWindow& m_window;
    JobState& m_state;
    MenuActions m_actions;
};
