#include "download/AlbumFolder.h"

#include "base/AtomicFile.h"
#include "core/AlbumList.h"
#include "core/JobState.h"
#include "download/DownloadJobState.h"
#include "download/NameEscapes.h"
#include "download/PostDownload.h"
#include "settings/Settings.h"
#include "text/CleanFileName.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QSet>

#include <mutex>

namespace {

// The folder text of one album before it is made unique.
QString FolderName(const AlbumRecord& r, const ST_SAVESET& set) {
    QString folder = FieldText(set.szFolderPrefix) + (set.nFolderMode == 0 ? r.strName : QString()) +
                     FieldText(set.szFolderSuffix);
    ReplaceEscape(folder, 1, r.strName);
    ReplaceEscape(folder, 3, QString::number(r.nListIndex + 1));
    ReplaceEscape(folder, 9, QString::asprintf("%04d", r.nListIndex + 1));
    CleanFileName(folder, false);
    return folder.isEmpty() ? folder : FitNameBytes(folder, QString());
}

} // namespace

QStringList AlbumFolderNames(const AlbumList& albums, const ST_SAVESET& set) {
    QStringList names;
    QSet<QString> taken;
    QHash<QString, unsigned> lastNumber;
    std::lock_guard guard(albums.lock);
    names.reserve(static_cast<qsizetype>(albums.records.size()));
    for (const auto& record : albums.records) {
        QString name = FolderName(*record, set);
        // Without the album's name in it the folder is meant to be shared (or the member folder itself).
        if (set.nFolderMode == 0 && !name.isEmpty() && taken.contains(name)) {
            const QString base = name;
            unsigned& k = lastNumber[base];
            do {
                const QString tail = QStringLiteral(" (%1)").arg(++k + 1);
                name = FitNameBytes(base, tail) + tail;
            } while (taken.contains(name));
        }
        taken.insert(name);
        names.append(name);
    }
    return names;
}

void PrepareAlbumFolder(DownloadJobState& job, const AlbumRecord& r, const ST_SAVESET& set) {
    // Made once per job (or when the options or the list changed), for every album in list order.
    const QByteArray key = QByteArray(reinterpret_cast<const char*>(&set), sizeof set) +
                           QByteArray::number(AlbumCount(job.state.m_pAlbumList));
    if (key != job.albumFolderNamesKey) {
        job.albumFolderNames = AlbumFolderNames(job.state.m_pAlbumList, set);
        job.albumFolderNamesKey = key;
    }
    const QString folder = job.albumFolderNames.value(r.nListIndex, FolderName(r, set));
    const QString& albumFolder = job.picList.albumFolder;
    if (!folder.isEmpty()) job.setAlbumFolder(albumFolder + folder + u'/');
    QDir().mkdir(albumFolder);
    RemoveAbandonedTemporaries(albumFolder); // a killed run's, never a running transfer's
    SetPathTimes(albumFolder, QDateTime::currentSecsSinceEpoch(), true);
    job.state.setLastNewest(ReadHistory(albumFolder));
}
