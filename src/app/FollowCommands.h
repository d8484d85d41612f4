// The "关注" menu and its dialog: follow the address in the window, manage the followed addresses, check
// them all or download what is new of them all. Checks and downloads run as a sync job of the window's
// runner, beside the window's own jobs; what they find reaches the dialog and the window on the GUI thread.
#pragma once

#include "follow/FollowSync.h"

#include <QList>
#include <QObject>

#include <memory>

class FollowDialog;
class MainWindow;
class QAction;
class SettingsStore;

// "下载全部新相册" asks first above this many new albums.
constexpr int kAskAboveAlbums = 36;

struct FollowActions {
    QAction* followCurrent = nullptr; // "关注当前地址"
    QAction* manage = nullptr;        // "管理关注…"
    QAction* checkAll = nullptr;      // "检查全部更新"
    QAction* downloadAll = nullptr;   // "下载全部新相册"
};

class FollowCommands : public QObject {
    Q_OBJECT
public:
    FollowCommands(MainWindow& window, SettingsStore& settings, const FollowActions& actions);
    ~FollowCommands() override;

    void followCurrent();
    void manage();
    // Every followed address, in the background; false when one runs already or nothing is followed.
    bool checkAll();
    bool downloadAll();
    bool running() const;
    FollowDialog* dialog() const { return m_dialog; }

signals:
    void jobEnded(); // a check or download of every entry ended

private:
    class Events;
    bool start(bool checkOnly);
    void reload();
    void removeEntry(const QString& address);
    // On the GUI thread, from the job's thread.
    void entryChecked(const FollowEntry& entry, int done, int total);
    void downloadProgress(const QString& address, int done, int pictures);
    void finished(const SyncResult& result);
    void setStatus(const QString& text);

    MainWindow& m_window;
    SettingsStore& m_settings;
    FollowActions m_actions;
    FollowDialog* m_dialog = nullptr;  // made at the first "管理关注…", a child of the window
    std::unique_ptr<Events> m_events;  // the running sync's, kept until the next one starts
    bool m_checkOnly = false;          // the running sync checks only
    bool m_downloadAfterCheck = false; // "下载全部新相册": the check runs first, the download after it
};
