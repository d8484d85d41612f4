/*
 * Takes the listing and the download from idle to running or stop, each with its own state byte
 * and stop flag. The compare-exchange lets just one of two simultaneous starts win.
 */
#include "core/JobState.h"

JobState::~JobState() {
    waitForJobs();
}

bool JobState::beginListing() {
    uint8_t idle = LIST_IDLE;
    if (!listState.compare_exchange_strong(idle, LIST_RUNNING)) return false;
    // Cleared only once the state is won, so a refused start cannot cancel a stop meant for the
    // running job.
    listStop = 0;
    return true;
}

bool JobState::beginDownload() {
    uint8_t idle = DOWN_IDLE;
    if (!downloadState.compare_exchange_strong(idle, DOWN_RUNNING)) return false;
    downloadStop = 0;
    return true;
}

void JobState::requestListStop() {
    if (listState.load() == LIST_IDLE) return;
    listState = LIST_STOP;
    listStop = 1;
}

void JobState::requestDownloadStop() {
    if (downloadState.load() == DOWN_IDLE) return;
    downloadState = DOWN_STOP;
    downloadStop = 1;
}

void JobState::requestStop() {
    requestListStop();
    requestDownloadStop();
}

void JobState::waitForJobs() {
    if (listThread.joinable()) listThread.join();
    if (downThread.joinable()) downThread.join();
}

QString JobState::albumFolder() const {
    std::lock_guard guard(m_folderLock);
    return m_albumFolder;
}

void JobState::setAlbumFolder(const QString& folder) {
    std::lock_guard guard(m_folderLock);
    m_albumFolder = folder;
}
