/*
 * Picks the address to fetch for one video item from its path and its announced formats. With
 * "/u1/clip.MOV" and "v720p,v480p" the address ends in "720p/u1/clip.mp4" and there is no
 * fallback; with "transcoding" it is the uploaded "u1/clip.MOV", with extension ".mov".
 */
#include "download/StoreVideo.h"

#include "base/Config.h"

#include <QRegularExpression>

StoreVideo StoreVideoOf(const QString& path, const QString& formats, const QString& scheme) {
    static const QRegularExpression shape(
        QStringLiteral("^/([A-Za-z0-9_-]{1,64})/([A-Za-z0-9_-]{1,128})\\.(mp4|mov)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = shape.match(path);
    if (!m.hasMatch() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return {};
    const QString base = scheme + QStringLiteral("://") + Config::SiteVideoHost() + u'/';
    const QString stem = m.captured(1) + u'/' + m.captured(2);
    // Lower case for comparing and naming; the address below keeps the site's own case.
    const QString uploadedExt = u'.' + m.captured(3).toLower();
    const QString uploaded = base + stem + u'.' + m.captured(3); // as the site named it

    QStringList announced;
    for (const QString& f : formats.split(u',', Qt::SkipEmptyParts))
        announced.append(f.trimmed().toLower());
    // Best first, so the first size announced wins whatever order the site lists them in.
    for (const char* best : {"1080p", "720p", "480p"}) {
        const QString size = QLatin1String(best);
        if (!announced.contains(u'v' + size)) continue;
        StoreVideo v;
        v.address = base + size + u'/' + stem + QStringLiteral(".mp4");
        v.extension = QStringLiteral(".mp4");
        // An uploaded mov gets no fallback, as its content would not fit the ".mp4" name.
        if (uploadedExt == v.extension) v.fallback = uploaded;
        return v;
    }
    // Still transcoding, retrying, failed or nothing said: the file as it was uploaded.
    return {uploaded, QString(), uploadedExt};
}
