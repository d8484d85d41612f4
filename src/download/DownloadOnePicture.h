// One picture fetched to its file: what each worker of the pool does.
#pragma once

#include "download/Picture.h"
#include "net/HttpFetch.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

struct DownloadOptions;

// What the transfer saw of a picture that arrived: its size and type, so that nobody reads its file again for
// them.
struct ArrivedFile {
    int64_t bytes = -1; // -1: not known
    QString type;       // as MediaTypeOf gives it
};
ArrivedFile ArrivedFileOf(const FetchResult& arrived);

enum class PicResult {
    Pending, // not handed out yet, or in transfer
    Arrived,
    Refused, // outside the size limits: left out on purpose
    Failed,
    Stopped,
    AlreadyThere, // its file was there, whole, from an earlier run: done without a request
};
// The address, then the fallback when nothing arrived, then an original's big copy when the original did not
// arrive (tookBigCopy says it did; removed says a failed one is a picture the host no longer has: 404, or
// its "NoSuchKey" error document), into folder + the picture's file name, within the options' limits; only
// a body that is a picture or video gets the name. A picture the collector found already there is done
// without a request. A failure's reason goes to failure (address and cause), for the job's report. firstTry:
// the answer of the address's first try, already made (PictureRequest on net/FetchTry.h); arrived: what the
// transfer saw of a picture that arrived.
PicResult DownloadOnePicture(const Picture& picture, const QString& folder, const DownloadOptions& options,
                             const std::atomic<uint8_t>* abort, QString* failure = nullptr,
                             const std::function<void(int)>& onBusyWait = {}, bool* tookBigCopy = nullptr,
                             bool* removed = nullptr, FetchResult* firstTry = nullptr,
                             ArrivedFile* arrived = nullptr);
// The request of the picture's address into folder + its file name, within the options' limits: only a body
// that is a picture or video gets the name.
FetchRequest PictureRequest(const Picture& picture, const QString& folder, const DownloadOptions& options,
                            const std::atomic<uint8_t>* abort);
// A picture the collector found already there that is still whole at its name: done without a request.
bool PictureStillThere(const Picture& picture, const QString& folder);
