#include "download/StoreAlbumPage.h"

#include "download/PictureNaming.h"
#include "download/StoreDescription.h"
#include "site/StoreMarkup.h"
#include "text/HtmlScan.h"

#include <QUrl>

StoreAlbumPage ParseStoreAlbumPage(const QString& html, const QString& pageUrl) {
    StoreAlbumPage page;
    page.title = StoreAlbumTitle(html);
    page.description = StoreAlbumDescription(html);
    page.locked = HasLockForm(html);
    page.removed = IsRemovedAlbumPage(html);
    page.lastPage = StoreAnnouncedLastPage(html);

    const QStringList itemClasses = {QStringLiteral("showalbum__children"), QStringLiteral("image__main")};
    std::vector<HtmlTag> starts;
    HtmlTag tag;
    for (qsizetype from = 0; FindTag(html, from, QStringLiteral("div"), itemClasses, tag); from = tag.end)
        starts.push_back(tag);
    for (size_t i = 0; i < starts.size(); ++i) {
        const HtmlTag& div = starts[i];
        // The viewer strip repeats the gallery's videos: one copy per item.
        if (div.hasClass(QStringLiteral("viewer__thumbnail"))) continue;
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1].begin : html.size();
        const QString content = html.mid(div.end, end - div.end);
        StoreItem item;
        item.id = div.attribute(QStringLiteral("data-id"));
        QString type = div.attribute(QStringLiteral("data-type"));
        HtmlTag img, inner;
        const bool hasImg = FindTag(content, 0, QStringLiteral("img"), {}, img);
        if (hasImg) {
            item.address = PictureAddressOf(img, pageUrl);
            item.alt = img.attribute(QStringLiteral("alt")).trimmed();
        }
        // The type (and a video's path and formats) may sit on the item, on its image wrapper or on the
        // image.
        const QString head = hasImg ? content.left(img.end) : content;
        const QString pathName = QStringLiteral("data-path"),
                      formatsName = QStringLiteral("data-videoformats");
        item.videoPath = div.attribute(pathName);
        item.videoFormats = div.attribute(formatsName);
        // Read tag by tag only where one of them may stand (attribute names are read in any case).
        const bool mayHoldMore = head.contains(QLatin1String("data-"), Qt::CaseInsensitive);
        for (qsizetype f = 0; mayHoldMore && FindTag(head, f, QString(), {}, inner); f = inner.end) {
            if (type.isEmpty()) type = inner.attribute(QStringLiteral("data-type"));
            if (item.videoPath.isEmpty()) item.videoPath = inner.attribute(pathName);
            if (item.videoFormats.isEmpty()) item.videoFormats = inner.attribute(formatsName);
        }
        item.video = type.compare(QLatin1String("video"), Qt::CaseInsensitive) == 0;
        if (item.id.isEmpty()) item.id = item.address;
        page.items.push_back(item);
    }
    return page;
}

// For /u/a1/3f2c.png?v=2 the slash is at 5 and the query at 14, so the segment is the 8 characters
// 3f2c.png and the result is /u/a1/big.png: the query is dropped.
QString BigPictureAddress(const QString& original) {
    const qsizetype slash = original.lastIndexOf(u'/');
    const qsizetype query = original.indexOf(u'?', slash + 1);
    const QString segment = original.mid(slash + 1, query < 0 ? -1 : query - slash - 1);
    const qsizetype dot = segment.lastIndexOf(u'.');
    const QString ext = dot < 0 ? QString() : segment.mid(dot);
    return original.left(slash + 1) + QStringLiteral("big") + ext;
}

// The URL path leaves out the query, so a.PNG?v=2 gives .png; a.bmp gives .jpg, as does a last
// segment without a dot.
QString StorePictureExtension(const QString& address) {
    const QString path = QUrl(address).path();
    const QString segment = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = segment.lastIndexOf(u'.');
    const QString ext = dot < 0 ? QString() : segment.mid(dot).toLower();
    for (const char* kept : {".png", ".jpeg", ".gif", ".webp"})
        if (ext == QLatin1String(kept)) return ext;
    return QStringLiteral(".jpg");
}

QString StoreNameText(const QString& alt, const QString& albumName) {
    QString name = alt;
    // The file's extension comes from its address: "IMG_1.jpg" must not end as "IMG_1.jpg.jpg".
    if (HasPictureExtension(name) || name.endsWith(QLatin1String(".webp"), Qt::CaseInsensitive))
        name.truncate(name.lastIndexOf(u'.'));
    name = name.trimmed();
    // An alt of just .webp is cut to nothing and falls back to the album's name.
    return name.isEmpty() ? albumName : name;
}
