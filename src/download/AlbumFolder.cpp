#include "download/AlbumFolder.h"

#include "core/AlbumList.h"
#include "core/JobState.h"
#include "download/DownloadJobState.h"
#include "download/NameEscapes.h"
#include "download/PostDownload.h"
#include "settings/Settings.h"
#include "text/CleanFileName.h"

#include <QDateTime>
#include <QDir>

namespace {

// Temporary files a killed run left behind (pictures in transfer, files being replaced) are never
// anyone's data: the names are ours and hidden.
void RemoveStaleTemporaries(const QString& folder) {
    QDir dir(folder);
    for (const QString& f : dir.entryList({".norvale-part-*", ".norvale-save-*"}, QDir::Files | QDir::Hidden))
        dir.remove(f);
}

} // namespace

void PrepareAlbumFolder(DownloadJobState& job, const AlbumRecord& r, const ST_SAVESET& set) {
    QString folder = FieldText(set.szFolderPrefix) + (set.nFolderMode == 0 ? r.strName : QString()) +
                     FieldText(set.szFolderSuffix);
    ReplaceEscape(folder, 1, r.strName);
    ReplaceEscape(folder, 3, QString::number(r.nListIndex + 1));
    ReplaceEscape(folder, 9, QString::asprintf("%04d", r.nListIndex + 1));
    CleanFileName(folder, false);
    const QString& albumFolder = job.picList.albumFolder;
    if (!folder.isEmpty()) job.setAlbumFolder(albumFolder + FitNameBytes(folder, QString()) + u'/');
    QDir().mkdir(albumFolder);
    RemoveStaleTemporaries(albumFolder);
    SetPathTimes(albumFolder, QDateTime::currentSecsSinceEpoch(), true);
    job.state.setLastNewest(ReadHistory(albumFolder));
}
