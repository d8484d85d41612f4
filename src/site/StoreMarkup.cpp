#include "site/StoreMarkup.h"

#include "base/Utf16.h"
#include "site/StoreAddress.h"

#include <QCoreApplication>
#include <QRegularExpression>

QString PictureAddressOf(const HtmlTag& img, const QString& pageUrl) {
    // Order is preference. With a "data:" image in data-src and a real address in src, the loop
    // passes over the first and returns the second.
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
    // The attribute stands in only when the header is there but has no text.
    const QString text = TextAfter(html, tag);
    return text.isEmpty() ? tag.attribute(QStringLiteral("data-name")).trimmed() : text;
}

QString StoreAlbumDocumentTitle(const QString& html) {
    // "NAME | STORE": a name may hold the separator itself, the store's name does not.
    HtmlTag tag;
    if (!FindTag(html, 0, QStringLiteral("title"), {}, tag)) return {};
    const QString title = TextAfter(html, tag);
    const qsizetype bar = title.lastIndexOf(QLatin1String(" | "));
    return bar > 0 ? title.left(bar).trimmed() : QString();
}

bool HasLockForm(const QString& html) {
    HtmlTag tag;
    return FindTag(html, 0, QString(), {QStringLiteral("indexlock__main")}, tag) ||
           html.contains(QLatin1String("id=\"indexlock__input\""));
}

bool IsSuspendedStorePage(const QString& html) {
    HtmlTag tag;
    // Must run before the two suspension tests: one of these classes settles the answer, whatever
    // the title says.
    for (const char* content :
         {"album__main", "album3__main", "showalbumheader__main", "showalbum__children"})
        if (FindTag(html, 0, QString(), {QLatin1String(content)}, tag)) return false;
    if (FindTag(html, 0, QString(), {QStringLiteral("suspend__main")}, tag)) return true;
    return FindTag(html, 0, QStringLiteral("title"), {}, tag) &&
           TextAfter(html, tag).contains(U(u"暂停访问"));
}

bool IsRemovedAlbumPage(const QString& html) {
    HtmlTag tag;
    return FindTag(html, 0, QString(), {QStringLiteral("notfound__main")}, tag);
}

int StoreAnnouncedLastPage(const QString& html) {
    // Each wording has its own group: "in total 12 pages" fills the first, "共 12 页" the second. A
    // number too large for int reads as 0, the same as no announcement.
    static const QRegularExpression total(QStringLiteral("in total\\s+(\\d+)\\s+pages|共\\s*(\\d+)\\s*页"));
    if (const auto m = total.match(html); m.hasMatch())
        return (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toInt();
    HtmlTag input;
    // Each search resumes at the end of the last tag; without that it would find the same input
    // again.
    for (qsizetype from = 0; FindTag(html, from, QStringLiteral("input"), {}, input); from = input.end) {
        if (input.attribute(QStringLiteral("name")) == QLatin1String("page") &&
            input.has(QStringLiteral("max")))
            return input.attribute(QStringLiteral("max")).toInt();
    }
    return 0;
}

QString AlbumRemovedText() {
    return QCoreApplication::translate("StoreMarkup", "相册已不存在");
}
