#include "core/JobState.h"

JobState::JobState(const QString& dataDir) : settings(dataDir), m_strDataDir(dataDir) {}

JobState::~JobState() {
    waitForJobs();
}

void JobState::requestListStop() {
    if (m_nListState.load() == LIST_IDLE) return;
    m_nListState = LIST_STOP;
    stopListFlag = 1;
}

void JobState::requestDownloadStop() {
    if (m_nDownState.load() == DOWN_IDLE) return;
    m_nDownState = DOWN_STOP;
    stopDownFlag = 1;
}

void JobState::requestStop() {
    requestListStop();
    requestDownloadStop();
}

void JobState::waitForJobs() {
    if (listThread.joinable()) listThread.join();
    if (downThread.joinable()) downThread.join();
}

#define NV_TEXT_ACCESSORS(getter, setter, member)                                                            \
    QString JobState::getter() const {                                                                       \
        std::lock_guard guard(m_textLock);                                                                   \
        return member;                                                                                       \
    }                                                                                                        \
    void JobState::setter(const QString& text) {                                                             \
        std::lock_guard guard(m_textLock);                                                                   \
        member = text;                                                                                       \
    }

NV_TEXT_ACCESSORS(ownerDir, setOwnerDir, m_strOwnerDir)
NV_TEXT_ACCESSORS(subDir, setSubDir, m_strSubDir)
NV_TEXT_ACCESSORS(photoBase, setPhotoBase, m_strPhotoBase)
NV_TEXT_ACCESSORS(lastNewest, setLastNewest, m_strLastNewest)

NV_TEXT_ACCESSORS(albumFolder, setAlbumFolder, m_albumFolder)
NV_TEXT_ACCESSORS(listFailure, setListFailure, m_listFailure)

ExtSettings JobState::extSettings() const {
    std::lock_guard guard(m_textLock);
    return m_ext;
}

void JobState::reloadExtSettings() {
    ExtSettings ext = extSettings();
    ReadExtSettings(ext, m_strDataDir);
    std::lock_guard guard(m_textLock);
    m_ext = ext;
}

void JobState::noteFailedPicture(const QString& addressAndCause) {
    std::lock_guard guard(m_textLock);
    m_failedPictures.append(addressAndCause);
}

QStringList JobState::failedPictures() const {
    std::lock_guard guard(m_textLock);
    return m_failedPictures;
}

void JobState::clearFailedPictures() {
    std::lock_guard guard(m_textLock);
    m_failedPictures.clear();
}
