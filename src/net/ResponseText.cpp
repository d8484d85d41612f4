#include "net/ResponseText.h"

#include "net/Inflate.h"

#include "text/CodePages.h"
#include "text/TextScan.h"

QString ResponseToText(const FetchResult& response, unsigned flags) {
    QByteArray bytes =
        ((flags & TEXT_INFLATE) && response.gzipped) ? InflateBody(response.body).first : response.body;
    // A compressed body could not be cut while it was read.
    if (response.gzipped && !response.stopMarker.isEmpty()) {
        const qsizetype at = bytes.indexOf(response.stopMarker);
        if (at >= 0) bytes.truncate(at);
    }
    QString text;
    if (response.rawHeaders.contains(QLatin1String("charset=GBK"))) {
        const qsizetype zero = bytes.indexOf('\0');
        text = BytesToWide(zero >= 0 ? bytes.left(zero) : bytes, CP_SYSTEM_ANSI);
    } else if (flags & TEXT_UTF8) {
        text = BytesToWide(bytes, CP_UTF8);
    } else if (flags & TEXT_EUCKR) {
        text = BytesToWide(bytes, CP_EUCKR);
    } else if (flags & TEXT_BIG5) {
        text = BytesToWide(bytes, CP_BIG5);
    } else if (flags & TEXT_AUTO) {
        text = BytesToWide(bytes, IsUtf8Text(bytes) ? CP_UTF8 : CP_SYSTEM_ANSI);
    } else {
        text = BytesToWide(bytes, CP_SYSTEM_ANSI);
    }
    // Entities stay as sent: decoded before parsing, an escaped "<" would become markup. Parsers decode the
    // texts they take.
    return text;
}
