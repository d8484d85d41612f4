#include "download/AlbumCollector.h"

#include "base/AtomicFile.h"
#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "core/JobState.h"
#include "download/AlbumFolder.h"
#include "download/DownloadContext.h"
#include "download/NameFile.h"
#include "text/CleanFileName.h"

#include <QCoreApplication>

void WriteUnicodeTextFile(const QString& path, const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    WriteFileAtomically(path, bytes, 0666, true);
}

AlbumCollector::AlbumCollector(DownloadContext& job, const AlbumRecord& album, const QString& folderName,
                               int position)
    : job(job), album(album), position(position) {
    m_pictures.folder = job.memberFolder;
    if (!folderName.isEmpty()) m_pictures.folder += folderName + u'/';
}

bool AlbumCollector::ended() const {
    return m_reachedKnown || job.stopping();
}

void AlbumCollector::prepareFolder() {
    m_folderReady = true;
    job.state.setAlbumFolder(m_pictures.folder);
    m_newest = PrepareAlbumFolder(m_pictures.folder);
    if (!m_description.isEmpty()) setDescription(m_description);
}

void AlbumCollector::setDescription(const QString& text) {
    m_description = text;
    if (!m_folderReady || text.isEmpty()) return;
    WriteUnicodeTextFile(m_pictures.folder + U(u"相册描述.txt"), text);
    m_description.clear();
}

void AlbumCollector::add(Picture picture) {
    const DownloadOptions& options = job.options;
    const int number = static_cast<int>(m_pictures.pictures.size()) + 1;
    const NamingInputs inputs{options.naming, album, job.albums(), job.request.albumsListed,
                              job.request.member.ownerFolder};
    const QString composed = ComposePictureName(picture, number, inputs);
    if (!m_folderReady) prepareFolder();
    picture.fileName = m_names.choose(composed, picture.extension, m_pictures.folder, job.plannedPaths);

    if (options.has(DownloadOption::SkipKnown) && HistoryAddressOf(picture) == m_newest) {
        m_reachedKnown = true;
        return;
    }
    m_names.keep(picture.fileName, m_pictures.folder, job.plannedPaths);
    const QString nameText = picture.nameText;
    m_pictures.pictures.push_back(std::move(picture));
    ++job.picturesFound;
    job.events.progress(job.progress(DownloadProgress::Step::PictureFound, number),
                        QCoreApplication::translate("Naming", "已获取到%n张图片信息", nullptr, number));

    if (options.has(DownloadOption::NameFile))
        AppendNameLine(m_pictures.folder + FitNameBytes(album.name, QStringLiteral(".txt")) +
                           QStringLiteral(".txt"),
                       nameText, number < 2);
}

void AlbumCollector::pageDone() {
    if (onPicturesReady) onPicturesReady();
}

void AlbumCollector::notePageFailed(const QString& url, const QString& cause) {
    if (job.stopping()) return;
    job.noteFailure(url + QStringLiteral(" (") + cause + u')');
    m_pictures.pageFailed = true;
}
