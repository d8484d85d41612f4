/*
 * Turns the HTML of one list page into a StoreListPage. Facts about the whole page come first:
 * lock form, suspension, paging. Then the card anchors are collected, and each card's title, cover
 * and picture count are searched for only between its own tag and the next card, so one album
 * cannot pick up its neighbour's data.
 */
#include "listing/StoreListPage.h"

#include "site/StoreMarkup.h"
#include "text/HtmlScan.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

bool IsCard(const HtmlTag& a) {
    return a.hasClass(QStringLiteral("album__main")) || a.hasClass(QStringLiteral("album3__main"));
}

} // namespace

StoreListPage ParseStoreListPage(const QString& html, const QString& pageUrl) {
    StoreListPage page;
    page.locked = HasLockForm(html);
    page.suspended = IsSuspendedStorePage(html);
    page.paginated = html.contains(QLatin1String("pagination__main")) ||
                     html.contains(QLatin1String("pagination__jumpwrap"));
    page.lastPage = StoreAnnouncedLastPage(html);
    // An announced page count proves paging by itself, even when neither pagination class is on
    // the page.
    if (page.lastPage > 0) page.paginated = true;

    static const QRegularExpression albumId(QStringLiteral("/albums/(\\d+)"));
    const QUrl base(pageUrl);
    // The cards first, so each card's content ends where the next card starts.
    std::vector<HtmlTag> cards;
    HtmlTag tag;
    for (qsizetype from = 0; FindTag(html, from, QStringLiteral("a"), {}, tag); from = tag.end)
        if (IsCard(tag)) cards.push_back(tag);

    for (size_t c = 0; c < cards.size(); ++c) {
        const HtmlTag& a = cards[c];
        const qsizetype end = c + 1 < cards.size() ? cards[c + 1].begin : html.size();
        const QString content = html.mid(a.end, end - a.end);
        const QString href = a.attribute(QStringLiteral("href"));
        QString id = a.attribute(QStringLiteral("data-album-id"));
        // The id in the link wins over data-album-id: "/albums/123?uid=1" gives "123". A card with
        // neither is left out.
        if (const auto m = albumId.match(href); m.hasMatch()) id = m.captured(1);
        if (id.isEmpty()) continue;

        AlbumRecord r;
        r.albumId = id;
        r.address = base.resolved(QUrl(href)).toString();
        r.name = a.attribute(QStringLiteral("title")).trimmed();
        HtmlTag inner;
        if (r.name.isEmpty()) {
            for (qsizetype f = 0; FindTag(content, f, QStringLiteral("div"), {}, inner); f = inner.end)
                if (inner.hasClass(QStringLiteral("album__title")) ||
                    inner.hasClass(QStringLiteral("album3__title"))) {
                    r.name = TextAfter(content, inner);
                    break;
                }
        }
        // The "autocover" image is preferred; "album__img" is tried only when there is none.
        if (FindTag(content, 0, QStringLiteral("img"), {QStringLiteral("autocover")}, inner) ||
            FindTag(content, 0, QStringLiteral("img"), {QStringLiteral("album__img")}, inner))
            r.coverAddress = PictureAddressOf(inner, pageUrl);
        if (FindTag(content, 0, QString(), {QStringLiteral("album__photonumber")}, inner)) {
            bool ok = false;
            const int count = TextAfter(content, inner).toInt(&ok);
            // -1 means the count is unknown, which keeps it apart from an album that shows 0.
            r.pictureCount = ok ? count : -1;
        }
        page.albums.push_back(r);
    }
    return page;
}
