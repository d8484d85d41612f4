/*
 * Builds the header lines sent with store requests as one string. Page and picture requests share
 * the same agent, language and referer handling, and differ in their Accept value and in what a
 * page request appends.
 */
#include "site/StoreHeaders.h"

#include "base/Config.h"

namespace {

QString Common(const QString& accept, const QString& referer) {
    QString lines = QStringLiteral("User-Agent: ") + Config::StoreUserAgent() +
                    QStringLiteral("\r\nAccept: ") + accept + QStringLiteral("\r\nAccept-Language: ") +
                    StoreAcceptLanguage();
    // CR LF goes in front of each further line, so no referer means no empty header.
    if (!referer.isEmpty()) lines += QStringLiteral("\r\nReferer: ") + referer;
    return lines;
}

} // namespace

QString StoreAcceptLanguage() {
    return QStringLiteral("zh-CN,zh;q=0.9,en;q=0.8");
}

QString StorePageHeaders(const QString& referer) {
    // Offering gzip and deflate means the reply may come compressed and must be inflated before it
    // is read as text.
    return Common(QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,image/avif,"
                                 "image/webp,image/apng,*/*;q=0.8"),
                  referer) +
           QStringLiteral("\r\nAccept-Encoding: gzip, deflate\r\nUpgrade-Insecure-Requests: 1");
}

QString StorePictureHeaders(const QString& referer) {
    // No Accept-Encoding: a picture is stored as its bytes arrive.
    return Common(QStringLiteral("image/avif,image/webp,image/apng,image/svg+xml,image/*,*/*;q=0.8"),
                  referer);
}
