#include "download/DownloadOnePicture.h"

#include "base/DebugLog.h"
#include "download/MediaType.h"
#include "net/HttpFetch.h"
#include "settings/DownloadOptions.h"

#include <QFileInfo>

namespace {

// A file that has its final name is whole (files get it only by a rename once whole); a link is never taken
// for a picture: it may point anywhere.
bool StillThere(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

} // namespace

FetchRequest PictureRequest(const Picture& picture, const QString& folder, const DownloadOptions& options,
                            const std::atomic<uint8_t>* abort) {
    const DownloadLimits& limits = options.limits;
    FetchRequest req(picture.address, folder + picture.fileName, 20000);
    req.readTimeoutMs = int32_t(limits.timeoutSec) * 1000;
    req.headers = picture.headers;
    req.minSizeKb = uint32_t(limits.minSizeK);
    req.maxSizeKb = uint32_t(limits.maxSizeK);
    // An error page or an empty answer is never kept as a picture; the photo host's own error document says
    // when it has no such picture.
    req.checkBody = [](const QByteArray& head, const QString& contentType) {
        if (head.contains("<Code>NoSuchKey</Code>"))
            return QStringLiteral("NoSuchKey: the host has no such picture");
        return NotAPictureCause(head, contentType);
    };
    req.abortFlag = abort;
    return req;
}

ArrivedFile ArrivedFileOf(const FetchResult& arrived) {
    return ArrivedFile{arrived.bytes, MediaTypeOf(arrived.head)};
}

bool PictureStillThere(const Picture& picture, const QString& folder) {
    return picture.alreadyThere && StillThere(folder + picture.fileName);
}

PicResult DownloadOnePicture(const Picture& picture, const QString& folder, const DownloadOptions& options,
                             const std::atomic<uint8_t>* abort, QString* failure,
                             const std::function<void(int)>& onBusyWait, bool* tookBigCopy, bool* removed,
                             FetchResult* firstTry, ArrivedFile* arrived) {
    try {
        if (!firstTry && PictureStillThere(picture, folder)) return PicResult::AlreadyThere;
        FetchRequest req = PictureRequest(picture, folder, options, abort);
        req.onBusyWait = onBusyWait;
        FetchResult got = FetchUrl(req, 0, firstTry);
        // Nothing arrived: the second address gets its chance; an empty one fails at once.
        if (got.bytes == 0 && !picture.fallback.isEmpty() && !(abort && abort->load())) {
            req.url = picture.fallback;
            got = FetchUrl(req);
        }
        // An original that the host does not give (gone, refused, no picture): its big copy, once.
        if (!got.ok() && !got.refusedBySize() && !picture.bigCopy.isEmpty() && !(abort && abort->load())) {
            req.url = picture.bigCopy;
            got = FetchUrl(req);
            if (got.ok() && tookBigCopy) *tookBigCopy = true;
        }
        if (got.ok()) {
            if (arrived) *arrived = ArrivedFileOf(got);
            return PicResult::Arrived;
        }
        if (abort && abort->load()) return PicResult::Stopped;
        if (got.refusedBySize()) return PicResult::Refused;
        if (failure) *failure = req.url + QStringLiteral(" (") + got.error + u')';
        if (removed) *removed = got.httpCode == 404 || got.error.startsWith(QLatin1String("NoSuchKey"));
    } catch (...) {
        if (failure) *failure = picture.address;
    }
    qCDebug(lcJob) << "picture failed:" << (failure ? *failure : QString());
    return PicResult::Failed;
}
