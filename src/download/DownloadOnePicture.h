// One picture fetched to its file: what each worker of the pool does.
#pragma once

#include "download/Picture.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

struct DownloadOptions;

enum class PicResult {
    Arrived,
    Refused, // outside the size limits: left out on purpose
    Failed,
    Stopped,
    AlreadyThere, // its final file was there from an earlier run: done without a request
};
// A file that has its final name is complete (files get it only by a rename once whole), so one above the
// minimum size is taken as it is unless the options ask for every picture again.
bool FinalFileIsThere(const QString& path, int minSizeK);
// The address, then the fallback when nothing arrived, into folder + the picture's file name, within the
// options' limits. A failure's reason goes to failure (address and cause), for the job's report.
PicResult DownloadOnePicture(const Picture& picture, const QString& folder, const DownloadOptions& options,
                             const std::atomic<uint8_t>* abort, QString* failure = nullptr,
                             const std::function<void(int)>& onBusyWait = {});
