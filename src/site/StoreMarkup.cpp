#include "site/StoreMarkup.h"

#include "base/Utf16.h"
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

bool HasLockForm(const QString& html) {
    HtmlTag tag;
    return FindTag(html, 0, QString(), {QStringLiteral("indexlock__main")}, tag) ||
           html.contains(QLatin1String("id=\"indexlock__input\""));
}

bool IsSuspendedStorePage(const QString& html) {
    HtmlTag title;
    return FindTag(html, 0, QStringLiteral("title"), {}, title) &&
           TextAfter(html, title).contains(U(u"暂停访问"));
}

bool IsRemovedAlbumPage(const QString& html) {
    HtmlTag tag;
    return FindTag(html, 0, QString(), {QStringLiteral("notfound__main")}, tag);
}
