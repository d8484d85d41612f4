/*
 * Holds the state shared between threads and guards its texts, extension settings and failed
 * pictures with the single lock m_textLock. Getters return copies, so a caller never keeps a
 * reference into data another thread may change.
 */
#include "core/CoreState.h"

CoreState::CoreState(const QString& dataDir) : settings(dataDir), m_strDataDir(dataDir) {}

// Waits for both threads while the members they may use still exist; joinable() skips one that was
// never started or is already joined.
CoreState::~CoreState() {
    if (listThread.joinable()) listThread.join();
    if (downThread.joinable()) downThread.join();
}

#define NV_TEXT_ACCESSORS(getter, setter, member)                                                            \
    QString CoreState::getter() const {                                                                      \
        std::lock_guard guard(m_textLock);                                                                   \
        return member;                                                                                       \
    }                                                                                                        \
    void CoreState::setter(const QString& text) {                                                            \
        std::lock_guard guard(m_textLock);                                                                   \
        member = text;                                                                                       \
    }

NV_TEXT_ACCESSORS(ownerDir, setOwnerDir, m_strOwnerDir)
NV_TEXT_ACCESSORS(subDir, setSubDir, m_strSubDir)
NV_TEXT_ACCESSORS(photoBase, setPhotoBase, m_strPhotoBase)
NV_TEXT_ACCESSORS(lastNewest, setLastNewest, m_strLastNewest)

QString CoreState::albumFolder() const {
    // The lock covers this one field of picList here, not the rest of it.
    std::lock_guard guard(m_textLock);
    return picList.albumFolder;
}

void CoreState::setAlbumFolder(const QString& folder) {
    std::lock_guard guard(m_textLock);
    picList.albumFolder = folder;
}

ExtSettings CoreState::extSettings() const {
    std::lock_guard guard(m_textLock);
    return m_ext;
}

void CoreState::reloadExtSettings() {
    // extSettings() takes and releases the lock itself, so it is called before the guard below.
    // The reading happens on a copy without the lock, and other threads see either the old
    // settings or the new ones, never a mixture.
    ExtSettings ext = extSettings();
    ReadExtSettings(ext, m_strDataDir);
    std::lock_guard guard(m_textLock);
    m_ext = ext;
}

void CoreState::noteFailedPicture(const QString& addressAndCause) {
    std::lock_guard guard(m_textLock);
    m_failedPictures.append(addressAndCause);
}

QStringList CoreState::failedPictures() const {
    std::lock_guard guard(m_textLock);
    return m_failedPictures;
}

void CoreState::clearFailedPictures() {
    std::lock_guard guard(m_textLock);
    m_failedPictures.clear();
}
