#include "download/DownloadJobState.h"

#include "core/JobState.h"

void DownloadJobState::setAlbumFolder(const QString& folder) {
    picList.albumFolder = folder;
    state.setAlbumFolder(folder);
}
