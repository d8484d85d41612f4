#include "download/DownloadOnePicture.h"

#include "base/DebugLog.h"
#include "net/HttpFetch.h"
#include "settings/DownloadOptions.h"

#include <QFileInfo>

bool FinalFileIsThere(const QString& path, int minSizeK) {
    const QFileInfo info(path);
    // A link is never taken for a picture: it may point anywhere.
    if (!info.isFile() || info.isSymLink()) return false;
    return info.size() > 0 && info.size() > int64_t(minSizeK) * 1024;
}

PicResult DownloadOnePicture(const Picture& picture, const QString& folder, const DownloadOptions& options,
                             const std::atomic<uint8_t>* abort, QString* failure,
                             const std::function<void(int)>& onBusyWait) {
    const DownloadLimits& limits = options.limits;
    try {
        FetchRequest req(QString(), QString(), 20000);
        req.readTimeoutMs = int32_t(limits.timeoutSec) * 1000;
        req.headers = picture.headers;
        req.minSizeKb = uint32_t(limits.minSizeK);
        req.maxSizeKb = uint32_t(limits.maxSizeK);
        req.outputPath = folder + picture.fileName;
        if (!options.has(DownloadOption::RefetchExisting) &&
            FinalFileIsThere(req.outputPath, limits.minSizeK))
            return PicResult::AlreadyThere;
        req.abortFlag = abort;
        req.onBusyWait = onBusyWait;
        req.url = picture.address;
        FetchResponse resp;
        bool ok = FetchUrl(req, resp);
        // Nothing arrived: the second address gets its chance; an empty one fails at once.
        if (resp.bodyLength == 0 && !picture.fallback.isEmpty() && !(abort && abort->load())) {
            req.url = picture.fallback;
            ok = FetchUrl(req, resp);
        }
        if (ok) return PicResult::Arrived;
        if (abort && abort->load()) return PicResult::Stopped;
        if (resp.refusedBySize) return PicResult::Refused;
        if (failure) *failure = req.url + QStringLiteral(" (") + resp.error + u')';
    } catch (...) {
        if (failure) *failure = picture.address;
    }
    qCDebug(lcJob) << "picture failed:" << (failure ? *failure : QString());
    return PicResult::Failed;
}
