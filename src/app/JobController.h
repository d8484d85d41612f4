// The window's jobs: starts and stops them on the runner, keeps the window's mode from their start to their
// end, and turns their events into the window's looks (the listing's rows and caption, the transfer list,
// the status lines). Everything here runs on the GUI thread; the jobs' events reach it through
// WindowJobEvents.
#pragma once

#include "app/WindowMode.h"
#include "core/AlbumList.h"
#include "core/DownloadEvents.h"
#include "core/JobRunner.h"
#include "core/Listing.h"
#include "download/DownloadRequest.h"
#include "download/VerifyFiles.h"
#include "follow/FollowSync.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class MainWindow;
class MemberRecord;
class SettingsStore;
class WindowJobEvents;

class JobController : public QObject {
    Q_OBJECT
public:
    JobController(JobRunner& runner, MainWindow& window, SettingsStore& settings);
    ~JobController() override; // stops the jobs and waits for them

    WindowModes mode() const { return m_mode; }
    // Start-up is done: the buttons start jobs from now on.
    void setStarted() { m_started = true; }
    bool started() const { return m_started; }

    // "获取相册": a listing of the address box, or, while one runs, its stop.
    void getAlbumsPressed();
    // "下载": the selected albums, or, while a download runs, its stop.
    void downloadPressed();
    // "重试失败": these albums downloaded again.
    void retry(const QList<int>& albums);
    // A followed address listed into the grid with its save folder, its new albums selected once it is
    // listed. False (and a word) while a listing or download runs.
    bool openFollowed(const QString& address, const QString& save);
    // "检查文件": the files the member folder's record holds (the last listing's member, else every member
    // folder under the save folder), checked as a job; the result in a box.
    void checkFiles();
    // The followed addresses' sync, beside the window's own jobs; syncEnded says how it ended. False when
    // one runs or it could not start.
    bool startSync(const SyncRequest& request, SyncEvents& events, JobQuestions& questions);
    void stopSync();
    // The window closes: every job stops, no question waits for the window any more, and all are waited for
    // (about a second).
    void stopAllAndWait();
    // What quitting now would cut short, as the question to ask; empty when nothing runs.
    QString quitQuestion() const;

    // How many albums the grid holds of this address listed into this save folder; -1 when it holds another
    // listing (or none).
    int listedCountOf(const QString& address, const QString& save) const;
    // Those albums marked as seen in their member folder's record (following from now on): how many, -1 when
    // the record was not written (why says why).
    int markListedAsSeen(QString& why);

    // The last listing as the grid shows it.
    AlbumList& albums() { return m_albums; }
    const AlbumList& albums() const { return m_albums; }
    const MemberFacts& member() const { return m_member; }
    // The folder names a download of the listed albums gives them, in list order (empty: none of its own).
    QStringList albumFolderNames() const;
    // The last listing was cut short: a page after the first could not be read.
    bool listingCut() const { return m_listingCut; }
    // "重新获取": the last listed address listed again, whole.
    void relist();
    // The window closes: the albums it shows are kept for the next start (or the kept ones removed when it
    // shows none).
    void saveLastListing();
    // At start: the albums kept when the window last closed, back in the grid until the next listing.
    void restoreLastListing();
    // When the albums shown were kept from the last start's window; invalid once a listing replaced them.
    const QDateTime& restoredAt() const { return m_restoredAt; }
    // How the last download ended (none yet: not stopped, nothing failed).
    const DownloadEnd& lastDownloadEnd() const { return m_lastDownloadEnd; }
    // While a download runs: the folder of the album being downloaded, else its member folder; empty when
    // none runs.
    QString downloadFolder() const;
    WindowJobEvents& events() { return *m_events; }

    // The jobs' events, on the GUI thread.
    void addAlbumRows(const QList<AlbumRecord>& rows);
    void listingStarted();
    void listingEnded(const Listing& listing);
    void downloadStarted(const DownloadStart& start);
    void progress(const DownloadProgress& progress);
    void albumFolderReady(const QString& folder);
    void albumFinished(const AlbumOutcome& outcome);
    void downloadEnded(const DownloadEnd& end);

signals:
    void modeChanged();
    void syncEnded(const SyncResult& result);

private:
    // A job of the runner ended (on the GUI thread, after its own events): its mode ends, its result is
    // taken.
    void jobEnded(JobKind kind);
    void setMode(WindowMode mode, bool on);
    void clearListing();
    void checkEnded(const VerifyResult& result);

    JobRunner& m_runner;
    MainWindow& m_window;
    SettingsStore& m_settings;
    WindowJobEvents* m_events;
    WindowModes m_mode = WindowMode::Idle;
    bool m_started = false;

    JobHandle<Listing> m_listing;
    JobHandle<DownloadResult> m_download;
    JobHandle<VerifyResult> m_check;
    JobHandle<SyncResult> m_sync;
    bool m_syncDownloads = false; // the sync that runs downloads what is new

    AlbumList m_albums;      // the last listing's albums: the grid's rows
    MemberFacts m_member;    // the last listing's member: where its albums go
    QString m_listedAddress; // the address of the albums shown
    QString m_listedSave;    // the save folder they were listed into
    QString m_listingSave;   // the running listing's save folder
    bool m_listingCut = false;
    bool m_replaceOnFirstRow = false; // a listing runs that has not yet replaced the grid's albums
    QDateTime m_listedAt;
    QDateTime m_restoredAt;
    // The last listing's record, handed to the downloads of its albums into the same member folder.
    std::shared_ptr<MemberRecord> m_record;
    bool m_selectNewWhenListed = false; // a followed address was opened: "只选新相册" once it is listed
    DownloadEnd m_lastDownloadEnd;
    QString m_jobFolder;   // where the running download's albums go
    QString m_albumFolder; // the folder of the album being downloaded
    QString m_stageBeforeCheck;
    QString m_checkedSave; // the save folder "检查文件" checks
};
