// One picture of a picture list, fetched to its file: what each worker of the pool does.
#pragma once

#include "download/DownloadJobState.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

enum class PicResult {
    Arrived,
    Refused, // outside the size limits: left out on purpose
    Failed,
    Stopped,
    AlreadyThere, // its final file was there from an earlier run: done without a request
};
// A file that has its final name is complete (files get it only by a rename once whole), so with skipExisting
// one above the minimum size is taken as it is.
bool FinalFileIsThere(const QString& path, uint16_t minSizeK);
// Primary address, then the fallback when nothing arrived. A failure's reason goes to failure (address and
// cause), for the job's report.
PicResult DownloadOnePicture(const PicList& pics, int index, const PoolCopies& copies,
                             const std::atomic<uint8_t>* abort, QString* failure = nullptr,
                             const std::function<void(int)>& onBusyWait = {});
