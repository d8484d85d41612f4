#include "listing/AddAndShowAlbum.h"

#include "core/AlbumList.h"
#include "core/JobHost.h"
#include "core/JobState.h"

void AddAndShowAlbum(JobState& state, JobHost& host, const AlbumRecord& r) {
    if (state.m_bStarted.load() != 1) return;
    const int count = AddAlbum(state.m_pAlbumList, r);
    host.addAlbumRow(count - 1);
}
