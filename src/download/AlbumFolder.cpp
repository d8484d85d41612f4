#include "download/AlbumFolder.h"

#include "base/AtomicFile.h"
#include "download/NameEscapes.h"
#include "download/PostDownload.h"
#include "settings/DownloadOptions.h"
#include "text/CleanFileName.h"

#include <QDateTime>
#include <QDir>

namespace {

// The folder text of one album before it is made unique.
QString FolderName(const AlbumRecord& r, const NamingRules& rules) {
    QString folder = rules.folderPrefix + (rules.albumFolders ? r.name : QString()) + rules.folderSuffix;
    ReplaceEscape(folder, 1, r.name);
    ReplaceEscape(folder, 3, QString::number(r.listIndex + 1));
    ReplaceEscape(folder, 9, QString::asprintf("%04d", r.listIndex + 1));
    CleanFileName(folder, false);
    return folder.isEmpty() ? folder : FitNameBytes(folder, QString());
}

} // namespace

QString AlbumFolderNamer::next(const AlbumRecord& album) {
    QString name = FolderName(album, m_rules);
    // Without the album's name in it the folder is meant to be shared (or the member folder itself).
    if (m_rules.albumFolders && !name.isEmpty() && m_taken.contains(name)) {
        const QString base = name;
        unsigned& k = m_lastNumber[base];
        do {
            const QString tail = QStringLiteral(" (%1)").arg(++k + 1);
            name = FitNameBytes(base, tail) + tail;
        } while (m_taken.contains(name));
    }
    m_taken.insert(name);
    return name;
}

QStringList AlbumFolderNames(const std::vector<AlbumRecord>& albums, const NamingRules& rules) {
    AlbumFolderNamer namer(rules);
    QStringList names;
    names.reserve(static_cast<qsizetype>(albums.size()));
    for (const AlbumRecord& record : albums)
        names.append(namer.next(record));
    return names;
}

QString PrepareAlbumFolder(const QString& folder, bool* made) {
    const bool madeNow = QDir().mkdir(folder);
    if (made) *made = madeNow;
    if (madeNow) return {}; // empty, and dated now
    SetPathTimes(folder, QDateTime::currentSecsSinceEpoch(), true);
    RemoveAbandonedTemporaries(folder); // a killed run's, never a running transfer's
    return ReadHistory(folder);
}
