// The main window: address and save-path boxes, the album grid, the buttons that start and stop the jobs,
// the menus. It builds each job's request; the jobs' events reach it through its WindowJobEvents, on the GUI
// thread only.
#pragma once

#include "core/AlbumList.h"
#include "core/JobEvents.h"
#include "core/Listing.h"

#include <QList>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <thread>

class FindDialog;
class FollowCommands;
class GridFiller;
class JobState;
class LoginBrowserDialog;
class SettingsStore;
class LoginProfile;
class MenuCommands;
struct MenuActions;
class QUrl;
class TransferView;
class WindowJobEvents;
namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(JobState& state, SettingsStore& settings, QWidget* parent = nullptr);
    ~MainWindow() override;

    JobState& state() { return m_state; }
    // The albums of the last listing, as the grid shows them.
    const AlbumList& albums() const { return m_albums; }
    GridFiller& gridFiller() { return *m_filler; }
    FindDialog* findWindow() const { return m_findWindow; }

    // Before the window shows: the address box (a start address wins over the clipboard), the default save
    // folder, the settings and both completion lists.
    void initialise(const QString& startAddress, bool fromDesktop);
    // The start-up work is done: fill the site box, show the window, accept "获取相册".
    void startupDone(const QStringList& siteNames);

    // A job's events, on the GUI thread.
    void setStageText(const QString& text);
    void setDetailText(const QString& text);
    void addAlbumRows(const QList<AlbumRecord>& rows);
    void enterListingLook();
    void listingEnded(const Listing& listing);
    void enterDownloadLook(const DownloadStart& start);
    // The transfer list: a download's counts, an album's end, the job's end.
    void showDownloadProgress(const DownloadProgress& progress);
    void albumFinished(const AlbumOutcome& outcome);
    void downloadEnded(const DownloadEnd& end);
    TransferView& transfers() { return *m_transfers; }
    // How the last download ended (none yet: not stopped, nothing failed).
    const DownloadEnd& lastDownloadEnd() const { return m_lastDownloadEnd; }
    QList<int> selectedAlbums() const;
    QString addressText() const;
    QString savePathText() const;
    // The login browser of a job (an album's password), modal to the window; done gets its result when the
    // user closed it.
    void openLoginBrowser(const QString& address, std::function<void(int)> done);
    // The modeless login browser of a "<登录>" item; the previous one is closed.
    void openLoginWindow(const QString& address);
    LoginBrowserDialog* loginWindow() const { return m_loginWindow; }
    LoginProfile& loginProfile(); // made at first use: the browser engine starts only when needed

    // The save-path box takes a folder (chooser, drop): text, history, completion.
    void takeSaveFolder(QString path);
    // The site box changed: the QQ kind box shows for site 0 only.
    void onSiteChanged(int index);
    void classifyAddress();
    int qqKind() const; // the QQ kind box's item

    // A followed address in the window: listed into the grid with its save folder, its new albums selected
    // once the listing ended. False (and a word) while a job runs.
    bool openFollowed(const QString& address, const QString& save);
    FollowCommands& follow() { return *m_follow; }

    // "检查文件": the files the member folder's record holds (the last listing's member, else every member
    // folder under the save folder), checked off the GUI thread; the result in a box.
    void checkFiles();

    // Hands a folder or a web page to the desktop; when nothing takes it, the status line says so.
    void openOnDesktop(const QUrl& url);
    // The bottom line: the configuration service's status, and the link to a newer version.
    void showServiceStatus(const QString& text);
    void showUpdateLink(const QUrl& address);

    static QString DefaultSaveFolder(const QString& currentFolder, bool fromDesktop);
    // The first dropped item as a folder: a file's own folder, always ending in "/".
    static QString DroppedFolder(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Escape on the window itself: ends the program, after asking when a job runs.
    void closeOnEscape();
    // The close box, Escape, the window manager: while a job runs, only after the user said so.
    bool mayQuit();
    // The list's caption: its count, or while filtered how many of them show.
    void updateAlbumCaption();
    // "已选N个" and whether "下载" can start.
    void updateSelectionLook();
    void applyFilter(const QString& keyword);
    void retryAlbums(const QList<int>& albums);
    void restoreWindowGeometry();
    // Size and place clamped to the screen's available area.
    void fitToScreen();
    void rememberWindowGeometry();
    void onGetAlbums();
    void onDownload();
    void onChooseFolder();
    void onOpenFolder();
    void stopJobsAndWait();
    void onThumbnailToggled(bool on);
    void onNewOnlyToggled(bool on);
    void clearAlbumGrid();
    void leaveListingLook(bool albumsFound);
    void leaveDownloadLook();
    // "全选" and "只选新相册" unchecked: a new list, layout or filter starts with nothing selected.
    void clearSelectionBoxes();
    void onFind();
    void onFilter();
    void onExport();
    void enableGridLinks(bool enabled);
    QList<QWidget*> lockedWhileDownloading() const;
    // The menu bar's items for the commands behind them.
    MenuActions menuActions() const;

    std::unique_ptr<Ui::MainWindow> m_ui;
    JobState& m_state;
    SettingsStore& m_settings;
    const QString m_dataDir; // ends in "/"
    WindowJobEvents* m_events;
    AlbumList m_albums;   // the last listing's albums: the grid's rows
    MemberFacts m_member; // the last listing's member: where its albums go
    DownloadEnd m_lastDownloadEnd;
    std::thread m_checkThread; // "检查文件" while it runs
    GridFiller* m_filler;
    TransferView* m_transfers;
    QString m_jobFolder; // where the running download's albums go
    MenuCommands* m_menus;
    FollowCommands* m_follow;
    bool m_selectNewWhenListed = false; // a followed address was opened: "只选新相册" once it is listed
    FindDialog* m_findWindow = nullptr; // made at the first "查找", then shown and hidden
    LoginProfile* m_loginProfile = nullptr;
    LoginBrowserDialog* m_loginWindow = nullptr;
    bool m_revertingLayoutBox = false;
    bool m_listingLook = false, m_downloadLook = false;
};
