// The state the jobs share with the window that owns them.
#pragma once

#include "listing/AlbumList.h"
#include "settings/ExtSettings.h"
#include "settings/Settings.h"

#include <QString>

#include <atomic>
#include <condition_variable>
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

class JobHost;

class CoreState {
public:
    explicit CoreState(const QString& dataDir);
    ~CoreState(); // waits for the job threads

    std::atomic<uint8_t> m_nListState{LIST_IDLE};
    std::atomic<uint8_t> m_bStarted{0};
    std::atomic<uint8_t> m_nDownState{DOWN_IDLE};
    std::atomic<int> m_nListType{0};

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

    ExtSettings extSettings() const;
    void reloadExtSettings();

    // Job threads: started by the buttons, waited for before a new start and at the end.
    std::thread listThread;
    std::thread downThread;
    // Signalled whenever a job returns to idle, for front ends that wait for it.
    void notifyJobEnded();
    void waitListIdle();
    void waitDownIdle();

private:
    mutable std::mutex m_textLock;
    QString m_strOwnerDir, m_strSubDir, m_strPhotoBase, m_strLastNewest;
    ExtSettings m_ext;
    std::mutex m_waitLock;
    std::condition_variable m_jobEnded;
};
