#include "download/DownloadOnePicture.h"

#include "base/DebugLog.h"
#include "net/HttpFetch.h"

#include <QFileInfo>

bool FinalFileIsThere(const QString& path, uint16_t minSizeK) {
    const QFileInfo info(path);
    // A link is never taken for a picture: it may point anywhere.
    if (!info.isFile() || info.isSymLink()) return false;
    return info.size() > 0 && info.size() > int64_t(minSizeK) * 1024;
}

PicResult DownloadOnePicture(const PicList& pics, int index, const PoolCopies& copies,
                             const std::atomic<uint8_t>* abort, QString* failure,
                             const std::function<void(int)>& onBusyWait) {
    try {
        FetchRequest req(QString(), QString(), 20000);
        QString primary = pics.addresses[index];
        QString fallback;
        const qsizetype crlf = primary.indexOf(QStringLiteral("\r\n"));
        if (crlf >= 0) {
            fallback = primary.mid(crlf + 2);
            primary.truncate(crlf);
        }
        req.readTimeoutMs = int32_t(copies.timeoutSec) * 1000;
        if (!pics.headerLines.isEmpty()) req.headers = pics.headerLines[index];
        req.minSizeKb = copies.minSizeK;
        req.maxSizeKb = copies.maxSizeK;
        req.outputPath = pics.albumFolder + pics.fileNames[index];
        if (copies.skipExisting && FinalFileIsThere(req.outputPath, copies.minSizeK))
            return PicResult::AlreadyThere;
        req.abortFlag = abort;
        req.onBusyWait = onBusyWait;
        req.url = primary;
        FetchResponse resp;
        bool ok = FetchUrl(req, resp);
        // Nothing arrived: the second address gets its chance; an empty one fails at once.
        if (resp.bodyLength == 0 && !fallback.isEmpty() && !(abort && abort->load())) {
            req.url = fallback;
            ok = FetchUrl(req, resp);
        }
        if (ok) return PicResult::Arrived;
        if (abort && abort->load()) return PicResult::Stopped;
        if (resp.refusedBySize) return PicResult::Refused;
        if (failure) *failure = req.url + QStringLiteral(" (") + resp.error + u')';
    } catch (...) {
        if (failure) *failure = pics.addresses[index];
    }
    qCDebug(lcJob) << "picture failed:" << (failure ? *failure : QString());
    return PicResult::Failed;
}
