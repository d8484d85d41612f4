// The pool of one album's pictures, on its own: the pictures downloaded into their folder with the options'
// limits, reported as a pool's end. Returns the batch as it settled (done, failed, stopped counts) and the
// address and cause of each picture that failed.
#pragma once

#include "core/DownloadEvents.h"
#include "core/JobQuestions.h"
#include "core/StopToken.h"
#include "download/DownloadContext.h"
#include "download/DownloadPool.h"

#include <algorithm>
#include <chrono>
#include <memory>

struct PoolRun {
    AlbumBatch batch;
    QStringList failures;
};

inline PoolRun DownloadPictureList(const AlbumPictures& pictures, const DownloadOptions& options,
                                   DownloadEvents& events, JobQuestions& questions,
                                   StopToken stop = StopToken()) {
    DownloadRequest request;
    request.options = options;
    DownloadContext job(request, events, questions, std::move(stop));
    const int total = static_cast<int>(pictures.pictures.size());
    auto batch = std::make_shared<AlbumBatch>();
    batch->pics = pictures;
    if (std::min(options.limits.threads, total) <= 0) return {*batch, {}};
    {
        DownloadPool pool(job, options.limits.threads);
        if (!pool.submit(batch)) batch->failed = total; // nothing started: all failed
        pool.takeOldest();
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - batch->started);
    events.poolFinished(static_cast<int>(seconds.count()), total);
    return {*batch, job.failures()};
}
