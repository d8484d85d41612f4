/*
 * Records an album's folder in both the picture list and the shared job state, and gathers the
 * job's counters into a progress snapshot.
 */
#include "download/DownloadJobState.h"

#include "core/JobState.h"
#include "net/HttpFetch.h"

void DownloadJobState::setAlbumFolder(const QString& folder) {
    picList.albumFolder = folder;
    state.setAlbumFolder(folder);
}

DownloadProgress DownloadJobState::progress(DownloadProgress::Step step, int albumPictures,
                                            int albumDone) const {
    DownloadProgress p;
    p.step = step;
    p.albumPosition = albumPosition.load();
    p.albumPictures = albumPictures;
    p.albumDone = albumDone;
    p.jobPictures = picturesFound.load();
    p.jobDone = picturesDone.load();
    p.jobAlbums = albumsSelected.load();
    p.jobAlbumsDone = albumsDone.load();
    // The job's bytes are the network total's growth since bytesAtStart, not the total itself.
    p.jobBytes = NetBytesReceived() - bytesAtStart;
    return p;
}
