#include "download/AlbumCollector.h"

#include "base/AtomicFile.h"
#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "core/MemberRecord.h"
#include "download/AlbumFolder.h"
#include "download/DownloadContext.h"
#include "download/MediaType.h"
#include "download/NameFile.h"
#include "download/PostDownload.h"
#include "download/ProtectedAlbumQuestions.h"
#include "text/CleanFileName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// A folder that holds nothing but dot-files (a history, an earlier record) or nothing at all.
bool HoldsNothing(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}

bool IsFileOfSize(const QString& path, int64_t bytes) {
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink() && info.size() == bytes;
}

} // namespace

void WriteUnicodeTextFile(const QString& path, const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // Written again by every run that downloads the album: the album's one sync is its history's, at its end.
    WriteFileAtomically(path, bytes, 0666, true, false);
}

AlbumCollector::AlbumCollector(DownloadContext& job, const AlbumRecord& album, const QString& folderName,
                               int position)
    : job(job), album(album), position(position), m_folderName(folderName) {
    m_pictures.folder = job.memberFolder;
    if (!m_folderName.isEmpty()) m_pictures.folder += m_folderName + u'/';
}

bool AlbumCollector::ended() const {
    return m_pictures.endedAtKnown || job.stopping();
}

QString AlbumCollector::freeFolder(const Picture& first) const {
    MemberRecord& record = *job.record;
    for (int k = 1;; ++k) {
        const QString tail = QStringLiteral(" (%1)").arg(k);
        const QString candidate = k == 1 ? m_folderName : FitNameBytes(m_folderName, tail) + tail;
        if (record.folderOwnedByOther(candidate, album.albumId)) continue;
        const QString path = job.memberFolder + candidate + u'/';
        if (!QFileInfo::exists(path)) return candidate;
        // A folder an earlier version wrote is this album's when its history names this album's first
        // picture, or when it holds nothing yet; never another album's.
        if (ReadHistory(path) == HistoryAddressOf(first) || HoldsNothing(path)) return candidate;
    }
}

void AlbumCollector::prepareFolder(const Picture& first) {
    m_folderReady = true;
    MemberRecord* record = job.record;
    if (record && !album.albumId.isEmpty()) {
        // An album keeps the folder it got the first time, across runs and listings; a new one gets a free
        // one, never another album's.
        if (const std::optional<QString> bound = record->folderOf(album.albumId))
            m_folderName = *bound;
        else if (!m_folderName.isEmpty())
            m_folderName = freeFolder(first);
        if (!record->bindFolder(album.albumId, m_folderName))
            m_pictures.recordProblem = RecordNotWrittenText(record->memberFolder(), record->error());
    }
    m_ownFolder = !m_folderName.isEmpty();
    m_pictures.folder = job.memberFolder + (m_folderName.isEmpty() ? QString() : m_folderName + u'/');
    job.events.albumFolderReady(position, m_pictures.folder);
    bool made = false;
    m_newest = PrepareAlbumFolder(m_pictures.folder, &made);
    m_freshFolder = made && m_ownFolder;
    if (!m_description.isEmpty()) setDescription(m_description);
}

void AlbumCollector::setDescription(const QString& text) {
    m_description = text;
    if (!m_folderReady || text.isEmpty()) return;
    WriteUnicodeTextFile(m_pictures.folder + U(u"相册描述.txt"), text);
    m_description.clear();
}

void AlbumCollector::name(Picture& picture, const QString& composed) {
    const QString& folder = m_pictures.folder;
    const bool refetch = job.options.has(DownloadOption::RefetchExisting);
    MemberRecord* record = job.record && !album.albumId.isEmpty() ? job.record : nullptr;
    if (record) {
        if (!m_knownFiles) m_knownFiles = record->filesOf(album.albumId);
        if (!m_namesInFolder && !m_folderName.isEmpty()) m_namesInFolder = record->namesIn(m_folderName);
    }
    if (record) {
        // A picture the record knows keeps the file it had (its name after the format fix); it is fetched
        // again only when that file is gone or not as it was.
        if (const auto known = m_knownFiles->constFind(picture.photoKey); known != m_knownFiles->cend()) {
            picture.fileName = known->fileName;
            // Damaged in place (the same size, other first bytes) is not there.
            picture.alreadyThere = !refetch && !m_freshFolder &&
                                   IsFileOfSize(folder + known->fileName, known->bytes) &&
                                   MediaTypeOfFile(folder + known->fileName) == known->type;
            return;
        }
    }
    // A file the record does not know at a name no recorded picture holds: in the album's own folder it may
    // be this picture (an earlier version's file, or one a killed run renamed before the record learned of
    // it); anywhere else it is somebody else's.
    const bool earlierFolder = m_ownFolder;
    const auto takenByOther = [&](const QString& candidate) {
        if (!m_namesInFolder)
            return record->nameTakenByOther(m_folderName, candidate, album.albumId, picture.photoKey);
        const std::pair<QString, QString> own{album.albumId, picture.photoKey};
        const QString folded = MemberRecord::FoldedName(candidate);
        for (auto it = m_namesInFolder->constFind(folded);
             it != m_namesInFolder->cend() && it.key() == folded; ++it)
            if (it.value() != own) return true;
        return false;
    };
    const auto occupied = [&](const QString& candidate) {
        if (record && takenByOther(candidate)) return true;
        return !earlierFolder && QFileInfo::exists(folder + candidate);
    };
    picture.fileName = m_names.choose(composed, picture.extension, folder, job.plannedPaths, occupied);
    const QString path = folder + picture.fileName;
    // A folder this run made holds no earlier file: nothing to look for.
    picture.alreadyThere = !refetch && earlierFolder && !m_freshFolder && QFileInfo(path).isFile() &&
                           !QFileInfo(path).isSymLink() && !MediaTypeOfFile(path).isEmpty();
}

void AlbumCollector::add(Picture picture) {
    const DownloadOptions& options = job.options;
    const int number = static_cast<int>(m_pictures.pictures.size()) + 1;
    const NamingInputs inputs{options.naming, album, job.albums(), job.albumsListed.load(),
                              job.request.member.ownerFolder};
    const QString composed = ComposePictureName(picture, number, inputs);
    if (picture.photoKey.isEmpty()) picture.photoKey = picture.address;
    if (!m_folderReady) prepareFolder(picture);
    name(picture, composed);

    if (options.has(DownloadOption::SkipKnown) && HistoryAddressOf(picture) == m_newest) {
        m_pictures.endedAtKnown = true;
        return;
    }
    m_names.keep(picture.fileName, m_pictures.folder, job.plannedPaths);
    const QString nameText = picture.nameText;
    m_pictures.pictures.push_back(std::move(picture));
    ++job.picturesFound;
    reportFound();

    if (options.has(DownloadOption::NameFile))
        AppendNameLine(m_pictures.folder + FitNameBytes(album.name, QStringLiteral(".txt")) +
                           QStringLiteral(".txt"),
                       nameText, number < 2);
}

void AlbumCollector::reportFound() {
    const int number = static_cast<int>(m_pictures.pictures.size());
    DownloadProgress p = job.progress(DownloadProgress::Step::PictureFound, number);
    p.albumItems = m_pictures.itemsSeen;
    job.events.progress(p, QCoreApplication::translate("Naming", "已获取到%n张图片信息", nullptr, number));
}

void AlbumCollector::pageDone() {
    // Items left out (videos not wanted) count for the album as the listing counted them.
    if (m_pictures.itemsSeen > static_cast<int>(m_pictures.pictures.size())) reportFound();
    if (onPicturesReady) onPicturesReady();
}

void AlbumCollector::notePageFailed(const QString& url, const QString& cause) {
    if (job.stopping()) return;
    const QString problem = url + QStringLiteral(" (") + cause + u')';
    job.noteFailure(problem);
    m_pictures.pageFailed = true;
    if (m_pictures.pageProblem.isEmpty()) m_pictures.pageProblem = problem;
}

bool AlbumCollector::unlockAt(const QString& pageUrl) {
    switch (lockAnswer) {
    case LockAnswer::PutAside:
        m_pictures.waitsAt = pageUrl;
        return false;
    case LockAnswer::Leave:
        break;
    case LockAnswer::Unlock:
        if (!job.stopping()) return true;
        break;
    case LockAnswer::AskNow:
        if (AskToUnlock(job.questions, album.name, pageUrl, [this] { return job.stopping(); })) return true;
        break;
    }
    noteLeftLocked(true);
    return false;
}

void AlbumCollector::notePageEmpty(const QString& url) {
    m_pictures.pageEmpty = true;
    notePageFailed(
        url, QStringLiteral("the album page shows no picture; the list showed %1").arg(album.pictureCount));
}
