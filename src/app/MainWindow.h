// The main window: address and save-path boxes, the album grid, the buttons that start and stop the jobs,
// the menus. The jobs reach it through its WindowJobHost, on the GUI thread only.
#pragma once

#include "core/AlbumList.h"
#include "core/JobHost.h"

#include <QList>
#include <QMainWindow>

#include <functional>
#include <memory>

class FindDialog;
class GridFiller;
class JobState;
class LoginBrowserDialog;
class LoginProfile;
class MenuCommands;
struct MenuActions;
class QUrl;
class TransferView;
class WindowJobHost;
struct DownloadJobState;
namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(JobState& state, QWidget* parent = nullptr);
    ~MainWindow() override;

    JobState& state() { return m_state; }
    GridFiller& gridFiller() { return *m_filler; }
    FindDialog* findWindow() const { return m_findWindow; }

    // Before the window shows: the address box (a start address wins over the clipboard), the default save
    // folder, the settings and both completion lists.
    void initialise(const QString& startAddress, bool fromDesktop);
    // The start-up work is done: fill the site box, show the window, accept "获取相册".
    void startupDone(const QStringList& siteNames);

    // Called by the host on the GUI thread.
    void setStageText(const QString& text);
    void setDetailText(const QString& text);
    void setAlbumCountCaption(const QString& text);
    void clearAlbumGrid();
    void addAlbumRows(const QList<std::pair<int, AlbumRecord>>& rows);
    void finishAlbumRows();
    QList<int> selectedAlbums() const;
    void enterListingLook();
    void leaveListingLook(bool albumsFound);
    void enterDownloadLook();
    void leaveDownloadLook();
    // The transfer list: a download's counts, an album's end, the job's end.
    void showDownloadProgress(const DownloadProgress& progress);
    void albumFinished(const AlbumOutcome& outcome);
    void downloadEnded(bool stopped, int failedPictures);
    TransferView& transfers() { return *m_transfers; }
    QString addressText() const;
    QString savePathText() const;
    void addAddressCompletion(const QString& address);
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
    void retryAlbums(const QList<int>& albums);
    void restoreWindowGeometry();
    void rememberWindowGeometry();
    void onGetAlbums();
    void onDownload();
    void onChooseFolder();
    void onOpenFolder();
    void stopJobsAndWait();
    void onThumbnailToggled(bool on);
    void onNewOnlyToggled(bool on);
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
    WindowJobHost* m_host;
    std::unique_ptr<DownloadJobState> m_download;
    GridFiller* m_filler;
    TransferView* m_transfers;
    QString m_jobFolder; // where the running download's albums go
    MenuCommands* m_menus;
    FindDialog* m_findWindow = nullptr; // made at the first "查找", then shown and hidden
    LoginProfile* m_loginProfile = nullptr;
    LoginBrowserDialog* m_loginWindow = nullptr;
    bool m_revertingLayoutBox = false;
};
