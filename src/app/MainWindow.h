// The main window: the frame, its boxes, buttons and menus, and the wiring between them. Its jobs run through
// its JobController, the grid's tools are its ListTools; one function, updateActionState, decides from the
// window's mode what may be pressed.
#pragma once

#include "app/WindowMode.h"
#include "core/AlbumList.h"
#include "core/DownloadEvents.h"

#include <QList>
#include <QMainWindow>

#include <functional>
#include <memory>

class FindDialog;
class FollowCommands;
class GridFiller;
class JobController;
class JobRunner;
class ListTools;
class LoginBrowserDialog;
class SettingsStore;
class LoginProfile;
class MenuCommands;
struct MenuActions;
class QUrl;
class TransferView;
namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(JobRunner& runner, SettingsStore& settings, QWidget* parent = nullptr);
    ~MainWindow() override;

    JobController& jobs() { return *m_jobs; }
    WindowModes mode() const;
    // The albums of the last listing, as the grid shows them.
    const AlbumList& albums() const;
    GridFiller& gridFiller() { return *m_filler; }
    TransferView& transfers() { return *m_transfers; }
    FindDialog* findWindow() const;
    FollowCommands& follow() { return *m_follow; }
    // How the last download ended (none yet: not stopped, nothing failed).
    const DownloadEnd& lastDownloadEnd() const;

    // Before the window shows: the address box (a start address wins over the clipboard), the default save
    // folder, the settings and both completion lists.
    void initialise(const QString& startAddress, bool fromDesktop);
    // The start-up work is done: fill the site box, show the window, accept "获取相册".
    void startupDone(const QStringList& siteNames);

    // Every control's enabled state and the job buttons' texts, from the window's mode.
    void updateActionState();

    // What the jobs show, on the GUI thread.
    void setStageText(const QString& text);
    QString stageText() const;
    void setDetailText(const QString& text);
    // A problem the user must see (a setting that cannot be used), in a box that waits for nothing.
    void showProblem(const QString& text);
    void hideNoticeLine();
    void updateAlbumCaption();
    void clearSelectionBoxes();
    void selectNewAlbums();
    void selectAlbums(const QList<int>& albums);
    // The rows at their final height once a listing ended.
    void fitRowsToContents();
    // The grid's sort column (-1: the site's order) and direction, and the same sort again.
    int gridSortColumn(bool* ascending) const;
    void restoreGridSort(int column, bool ascending);
    void addAddressEntry(const QString& address);

    QList<int> selectedAlbums() const;
    QString addressText() const;
    void setAddressText(const QString& address);
    // The address Escape in the address box goes back to: the last one listed (at start, the first one).
    void keepAddress(const QString& address);
    QString savePathText() const;
    // The login browser of a job (an album's password), modal to the window; done gets its result when the
    // user closed it.
    void openLoginBrowser(const QString& address, std::function<void(int)> done);
    // The modeless login browser of a "登录" item; the previous one is closed.
    void openLoginWindow(const QString& address);
    LoginBrowserDialog* loginWindow() const { return m_loginWindow; }
    LoginProfile& loginProfile(); // made at first use: the browser engine starts only when needed

    // The save-path box takes a folder (chooser, drop): text, history, completion.
    void takeSaveFolder(QString path);
    // The site box changed: the QQ kind box shows for site 0 only.
    void onSiteChanged(int index);
    void classifyAddress();
    int qqKind() const; // the QQ kind box's item

    // Hands a folder or a web page to the desktop; when nothing takes it, the status line says so.
    void openOnDesktop(const QUrl& url);
    // The bottom line: the configuration service's status, and the link to a newer version.
    void showServiceStatus(const QString& text);
    void showUpdateLink(const QUrl& address);

    static QString DefaultSaveFolder(const QString& currentFolder, bool fromDesktop);
    // The first dropped item as a folder: a file's own folder, always ending in "/".
    static QString DroppedFolder(const QString& path);

signals:
    // The window accepted a close request: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The close box, Escape, the window manager: while a job runs, only after the user said so.
    bool mayQuit();
    bool addressBoxHasFocus() const;
    void restoreWindowGeometry();
    // Size and place clamped to the screen's available area.
    void fitToScreen();
    void rememberWindowGeometry();
    void onChooseFolder();
    void onOpenFolder();
    // The menu bar's items for the commands behind them.
    MenuActions menuActions() const;

    std::unique_ptr<Ui::MainWindow> m_ui;
    SettingsStore& m_settings;
    const QString m_dataDir; // ends in "/"
    GridFiller* m_filler;
    JobController* m_jobs;
    TransferView* m_transfers;
    ListTools* m_tools;
    MenuCommands* m_menus;
    FollowCommands* m_follow;
    LoginProfile* m_loginProfile = nullptr;
    LoginBrowserDialog* m_loginWindow = nullptr;
    QString m_keptAddress;
};
