// The state the jobs share with the window that owns them.
#pragma once

#include "listing/AlbumList.h"
#include "settings/ExtSettings.h"
#include "settings/Settings.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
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

class JobHost;

// The picture list of the album being downloaded. The job thread fills it while no pool runs;
// during a pool the workers only read it.
struct PicList {
    QStringList addresses;   // an entry may hold a fallback address after "\r\n"
    QStringList fileNames;   // relative to albumFolder
    QStringList headerLines; // one request header line per picture, or empty for none
    QString albumFolder;     // ends in "/"

    // For the naming step, so that an album of thousands of like-named photos is named in linear time:
    // the file names taken (case-folded), and the last number given to each numbering base.
    QSet<QString> takenNames;
    QHash<QString, unsigned> lastNumber;
    // A page of the album could not be read: pictures are missing, so the album is not complete.
    bool pageFailed = false;

    void clearPictures() {
        pageFailed = false;
        addresses.clear();
        fileNames.clear();
        headerLines.clear();
        takenNames.clear();
        lastNumber.clear();
    }
};

// The current site's download values, copied when a job starts.
struct PoolCopies {
    uint16_t minSizeK = 0;
    uint16_t maxSizeK = 0;
    uint16_t threads = 5;
    uint16_t timeoutSec = 30;
};

enum class DownOutcome : int {
    None,        // no job has ended yet
    Completed,   // ran to its end (also with nothing selected)
    NoSavePath,  // "请先设置保存路径"
    BadSavePath, // the member folder could not be made
    Stopped,     // the stop button ended it
};

class CoreState {
public:
    explicit CoreState(const QString& dataDir);
    ~CoreState(); // waits for the job threads

    std::atomic<uint8_t> m_nListState{LIST_IDLE};
    std::atomic<uint8_t> m_bStarted{0};
    std::atomic<uint8_t> m_nDownState{DOWN_IDLE};
    std::atomic<int> m_nListType{0};
    // Set with LIST_STOP: ends the page transfer in flight and any further try of the listing at once.
    std::atomic<uint8_t> stopListFlag{0};

    ST_PERLIST m_pAlbumList;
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

    // Download job and pool.
    PicList picList;
    PoolCopies poolCopies;
    std::atomic<uint8_t> stopDownFlag{0};
    std::atomic<uint8_t> poolRunning{0};
    std::atomic<uint32_t> doneCount{0};
    std::atomic<int> poolTotal{0}; // pictures of the running pool, for progress displays
    std::atomic<DownOutcome> downOutcome{DownOutcome::None};
    // Pictures of the current (or last) job that failed: each address with its cause.
    void noteFailedPicture(const QString& addressAndCause);
    QStringList failedPictures() const;
    void clearFailedPictures();
    // Told by an album's parser after each page (or group of original pages) whose pictures it added to
    // picList (job thread only), so that they can start while the rest is read.
    std::function<void()> picturesReady;
    // Videos the current (or last) job found in its albums and left out: they are not pictures.
    std::atomic<int> skippedVideos{0};
    // Every picture path (case-folded) the running job has planned so far, over all its albums: a picture
    // never replaces another picture of the same job. Touched by the job thread only.
    QSet<QString> jobFilePaths;
    QString albumFolder() const; // for readers outside the job thread ("打开" while a pool runs)
    void setAlbumFolder(const QString& folder);

    ExtSettings extSettings() const;
    void reloadExtSettings();

    // Job threads: started by the buttons, joined before a new start and at the end.
    std::thread listThread;
    std::thread downThread;

private:
    mutable std::mutex m_textLock;
    QString m_strOwnerDir, m_strSubDir, m_strPhotoBase, m_strLastNewest;
    QStringList m_failedPictures;
    ExtSettings m_ext;
};
