// The main window: address and save-path boxes, the album grid, the buttons that start and stop the jobs,
// the menus. The jobs reach it through its WindowHost, on the GUI thread only.
#pragma once

#include "listing/AlbumList.h"

#include <QList>
#include <QMainWindow>

#include <memory>

class CComboBox2;
class CDlgFind;
class CMyGridCtrl;
class GridFiller;
class CDlgWebOpen;
class LoginProfile;
class CoreState;
class WindowHost;
namespace Ui {
class CNorvaleDlg;
}

class CNorvaleDlg : public QMainWindow {
    Q_OBJECT
public:
    explicit CNorvaleDlg(CoreState& state, QWidget* parent = nullptr);
    ~CNorvaleDlg() override;

    CoreState& state() { return m_state; }
    WindowHost& host() { return *m_host; }
    Ui::CNorvaleDlg& ui() { return *m_ui; }
    GridFiller& gridFiller() { return *m_filler; }
    CDlgFind* findWindow() const { return m_findWindow; }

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
    void addAlbumRows(const QList<std::pair<int, ST_PERLISTRECORD>>& rows);
    void finishAlbumRows();
    QList<int> selectedAlbums() const;
    void enterListingLook();
    void leaveListingLook(bool albumsFound);
    void enterDownloadLook();
    void leaveDownloadLook();
    QString addressText() const;
    QString savePathText() const;
    void addAddressCompletion(const QString& address);
    // The modal login browser of a job (an album's password); returns when the user closed it.
    int openLoginBrowser(const QString& address);
    // The modeless login browser of a "<登录>" item; the previous one is closed.
    void openLoginWindow(const QString& address);
    CDlgWebOpen* loginWindow() const { return m_loginWindow; }
    LoginProfile& loginProfile(); // made at first use: the browser engine starts only when needed

    // The save-path box takes a folder (chooser, drop): text, history, completion.
    void takeSaveFolder(QString path);
    // The site box changed: the QQ kind box shows for site 0 only.
    void onSiteChanged(int index);
    void classifyAddress();

    static QString DefaultSaveFolder(const QString& currentFolder, bool fromDesktop);
    // The first dropped item as a folder: a file's own folder, always ending in "/".
    static QString DroppedFolder(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void onGetAlbums();
    void onDownload();
    void onChooseFolder();
    void onOpenFolder();
    void stopJobsAndWait();
    void onThumbnailToggled(bool on);
    void onFind();
    void onFilter();
    void onExport();
    void enableGridLinks(bool enabled);
    QList<QWidget*> lockedWhileDownloading() const;

    std::unique_ptr<Ui::CNorvaleDlg> m_ui;
    CoreState& m_state;
    WindowHost* m_host;
    GridFiller* m_filler;
    CDlgFind* m_findWindow = nullptr; // made at the first "查找", then shown and hidden
    LoginProfile* m_loginProfile = nullptr;
    CDlgWebOpen* m_loginWindow = nullptr;
    bool m_revertingLayoutBox = false;
};
