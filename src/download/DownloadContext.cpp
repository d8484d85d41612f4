#include "download/DownloadContext.h"

#include "core/JobState.h"
#include "net/HttpFetch.h"

DownloadContext::DownloadContext(const DownloadRequest& request, JobEvents& events, JobQuestions& questions,
                                 JobState& state)
    : request(request), options(request.options), events(events), questions(questions), state(state),
      m_bytesAtStart(NetBytesReceived()) {}

bool DownloadContext::stopping() const {
    return state.downloadStop.load() != 0;
}

const std::atomic<uint8_t>* DownloadContext::stopFlag() const {
    return &state.downloadStop;
}

void DownloadContext::busyWait(int seconds) {
    events.detailChanged(BusyWaitText(seconds));
}

DownloadProgress DownloadContext::progress(DownloadProgress::Step step, int albumPictures,
                                           int albumDone) const {
    DownloadProgress p;
    p.step = step;
    p.albumPosition = albumPosition.load();
    p.albumPictures = albumPictures;
    p.albumDone = albumDone;
    p.jobPictures = picturesFound.load();
    p.jobDone = picturesDone.load();
    p.jobAlbums = albums();
    p.jobAlbumsDone = albumsDone.load();
    p.jobBytes = NetBytesReceived() - m_bytesAtStart;
    return p;
}

void DownloadContext::noteFailure(const QString& addressAndCause) {
    std::lock_guard guard(m_lock);
    m_failures.append(addressAndCause);
}

QStringList DownloadContext::failures() const {
    std::lock_guard guard(m_lock);
    return m_failures;
}
