#include "site/StoreMarkup.h"

#include "site/StoreAddress.h"

QString PictureAddressOf(const HtmlTag& img, const QString& pageUrl) {
    for (const char* attr : {"data-origin-src", "data-src", "src"}) {
        const QString value = img.attribute(QLatin1String(attr)).trimmed();
        if (value.isEmpty() || value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) continue;
        return WithPageScheme(value, pageUrl);
    }
    return {};
}

QString StoreAlbumTitle(const QString& html) {
    HtmlTag tag;
    if (!FindTag(html, 0, QString(), {QStringLiteral("showalbumheader__gallerytitle")}, tag)) return {};
    const QString text = TextAfter(html, tag);
    return text.isEmpty() ? tag.attribute(QStringLiteral("data-name")).trimmed() : text;
}
