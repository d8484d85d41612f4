// What a front end (window or command line) shares with the jobs it runs: the state bytes, the stop flags,
// the job threads and the folder pictures are going to. Everything else a job gets in its request and gives
// back in events and its result.
#pragma once

#include <QString>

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
    DOWN_STOP = 3,
};

class JobState {
public:
    JobState() = default;
    ~JobState(); // waits for the job threads

    // The program has started: the buttons start jobs from now on.
    std::atomic<uint8_t> started{0};
    std::atomic<uint8_t> listState{LIST_IDLE};
    std::atomic<uint8_t> downloadState{DOWN_IDLE};
    // Set with a stop: end the transfers in flight and any further try at once.
    std::atomic<uint8_t> listStop{0};
    std::atomic<uint8_t> downloadStop{0};
    // A download has pictures in its pool.
    std::atomic<uint8_t> poolRunning{0};

    // The folder pictures are going to ("打开" while a pool runs).
    QString albumFolder() const;
    void setAlbumFolder(const QString& folder);

    // A listing or download begins: its state running and its stop cleared. False when one is running already
    // (its state and stop stay as they are).
    bool beginListing();
    bool beginDownload();

    // Job threads: started by the front end, joined before a new start and at the end.
    std::thread listThread;
    std::thread downThread;
    // A stop ends the transfers in flight at once and starts nothing new; the job then ends by itself.
    void requestListStop();
    void requestDownloadStop();
    void requestStop(); // whichever runs
    // Joins the job threads: after a stop, within about a second.
    void waitForJobs();

private:
    mutable std::mutex m_folderLock;
    QString m_albumFolder;
};
