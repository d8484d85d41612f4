// The state the jobs share with the front end that owns them (window or command line): what one job leaves
// for the next, the state bytes, the stop flags and the job threads.
#pragma once

#include "core/AlbumList.h"
#include "settings/ExtSettings.h"
#include "settings/Settings.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

enum : uint8_t {
    LIST_IDLE = 0,
    LIST_RUNNING = 1,
    LIST_STOP = 2,
};

enum : uint8_t {
    DOWN_IDLE = 0,
    DOWN_RUNNING = 1,
    DOWN_ALBUM_DONE = 2,
    DOWN_STOP = 3,
};

enum class DownOutcome : int {
    None,        // no job has ended yet
    Completed,   // ran to its end (also with nothing selected)
    NoSavePath,  // "请先设置保存路径"
    BadSavePath, // the member folder could not be made
    Stopped,     // the stop button ended it
};

class JobState {
public:
    explicit JobState(const QString& dataDir);
    ~JobState(); // waits for the job threads

    std::atomic<uint8_t> m_nListState{LIST_IDLE};
    std::atomic<uint8_t> m_bStarted{0};
    std::atomic<uint8_t> m_nDownState{DOWN_IDLE};
    std::atomic<int> m_nListType{0};
    // Set with LIST_STOP: ends the page transfer in flight and any further try of the listing at once.
    std::atomic<uint8_t> stopListFlag{0};

    AlbumList m_pAlbumList;
    SettingsStore settings;
    const QString m_strDataDir; // ends in "/"

    // Texts written by one job and read by the next; locked because the window may read them meanwhile.
    QString ownerDir() const;
    void setOwnerDir(const QString& text);
    QString subDir() const;
    void setSubDir(const QString& text);
    QString photoBase() const;
    void setPhotoBase(const QString& text);
    QString lastNewest() const;
    void setLastNewest(const QString& text);
    // Why the last listing could not read a page ("host: cause"), empty when it read every page it needed.
    QString listFailure() const;
    void setListFailure(const QString& text);

    // The member folder's record of complete albums, read by a listing when its first album comes (list
    // thread only).
    bool listCompleteLoaded = false;
    QSet<QString> listComplete;

    // Download job and pool.
    std::atomic<uint8_t> stopDownFlag{0};
    std::atomic<uint8_t> poolRunning{0};
    std::atomic<DownOutcome> downOutcome{DownOutcome::None};
    // Pictures of the current (or last) job that failed: each address with its cause.
    void noteFailedPicture(const QString& addressAndCause);
    QStringList failedPictures() const;
    void clearFailedPictures();
    // Videos the current (or last) job found in its albums and left out: they are not pictures.
    std::atomic<int> skippedVideos{0};
    // Videos of the current (or last) job handed to the pool (the option "下载视频").
    std::atomic<int> fetchedVideos{0};
    // The folder pictures are going to ("打开" while a pool runs).
    QString albumFolder() const;
    void setAlbumFolder(const QString& folder);

    ExtSettings extSettings() const;
    void reloadExtSettings();

    // Job threads: started by the buttons, joined before a new start and at the end.
    std::thread listThread;
    std::thread downThread;
    // A stop ends the transfers in flight at once and starts nothing new; the job then ends by itself.
    void requestListStop();
    void requestDownloadStop();
    void requestStop(); // whichever runs
    // Joins the job threads: after a stop, within about a second.
    void waitForJobs();

private:
    mutable std::mutex m_textLock;
    QString m_strOwnerDir, m_strSubDir, m_strPhotoBase, m_strLastNewest, m_albumFolder, m_listFailure;
    QStringList m_failedPictures;
    ExtSettings m_ext;
};
