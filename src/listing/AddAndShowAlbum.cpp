/*
 * Marks a found album as complete or not, appends it to the job's album list and has the host show
 * its row.
 */
#include "listing/AddAndShowAlbum.h"

#include "core/AlbumList.h"
#include "core/CompleteAlbums.h"
#include "core/JobHost.h"
#include "core/JobState.h"
#include "listing/ListJob.h"

void AddAndShowAlbum(JobState& state, JobHost& host, const AlbumRecord& r) {
    if (state.m_bStarted.load() != 1) return;
    // The flag, not the set, tells that the record was read: an empty set is a valid result and
    // must not cause a new read for each album.
    if (!state.listCompleteLoaded) {
        // The owner is known by the first album: its member folder holds the record of finished albums.
        state.listCompleteLoaded = true;
        const QString folder = MemberFolderOf(host.savePathText(), FinishFolderText(state.ownerDir()),
                                              FinishFolderText(state.subDir()));
        state.listComplete = folder.isEmpty() ? QSet<QString>() : ReadCompleteAlbums(folder);
    }
    AlbumRecord marked = r;
    const QString id = AlbumIdOf(r.strUrl);
    marked.bComplete = !id.isEmpty() && state.listComplete.contains(id);
    const int count = AddAlbum(state.m_pAlbumList, marked);
    host.addAlbumRow(count - 1);
}
