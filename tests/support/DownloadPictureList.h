// The pool of one picture list, on its own: the job's picture list as it stands, reported as a pool's end.
#pragma once

#include "core/JobHost.h"
#include "download/DownloadJobState.h"
#include "download/DownloadPool.h"

#include <algorithm>
#include <chrono>
#include <memory>

inline void DownloadPictureList(DownloadJobState& job) {
    job.doneCount = 0;
    const int total = static_cast<int>(job.picList.addresses.size());
    if (std::min<int>(job.poolCopies.threads, total) <= 0) return;
    auto batch = std::make_shared<AlbumBatch>();
    batch->pics = job.picList;
    {
        DownloadPool pool(job, job.poolCopies.threads);
        if (!pool.submit(batch)) job.doneCount = static_cast<uint32_t>(total); // nothing started: all failed
        pool.takeOldest();
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - batch->started);
    job.host.poolFinished(static_cast<int>(seconds.count()), total);
}
