// Album-list pages of a store.
#include "listing/StoreListPage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

namespace {

// Six album anchors, two of them decoys: one sits in a script string and one in an HTML comment,
// and neither may come out as an album. The four real cards differ on purpose in where the cover
// address stands (data-src, src, data-origin-src) and in the anchor class. The noscript image of
// card 102 and the album3__img thumbnail of card 103 are further traps, as neither is the cover.
const char* const kCards = R"(<html><body>
<script>var s = '<a class="album__main" href="/albums/1?uid=1">';</script>
<!-- <a class="album__main" href="/albums/2?uid=1"> -->
<div class="showindex__children"><a
    class="album__main"
    title="Tom &amp; Jerry"
    href="/albums/101?uid=1">
  <img alt="" data-type="photo" class="album__absolute album__img autocover" data-src="//photo.yupoo.com/s/aa/small.jpeg">
  <div class="text_overflow album__photonumber">12</div>
  <div class="text_overflow album__title">Tom &amp; Jerry</div></a></div>
<div class="showindex__children"><a class="album__main" title="B" href="/albums/102?uid=1">
  <img class="album__absolute album__img autocover" src="https://photo.yupoo.com/s/bb/medium.jpg" loading="lazy">
  <noscript><img src="https://photo.yupoo.com/s/zz/other.jpg"></noscript>
  <div class="text_overflow album__photonumber">3</div></a></div>
<div class="showindex__children"><a class="album3__main" data-album-id="103" title="Women&#x27;s &#x3D; 女装"
    href="/albums/103?uid=1">
  <img class="album__absolute album__img autocover" src="data:image/png;base64,iVBO"
       data-origin-src="//photo.yupoo.com/s/cc/medium.jpg">
  <div class="text_overflow album__photonumber">897</div>
  <div class="album3__photoswrap"><img class="album3__img" data-src="//photo.yupoo.com/s/dd/small.jpg"
       data-origin-src="//photo.yupoo.com/s/dd/square.jpg"></div></a></div>
<div class="showindex__children"><a class="album3__main" data-album-id="104" title="Scarf" href="/albums/104?uid=1">
  <img class="album__absolute album__img autocover" src="data:image/png;base64,iVBO"
       data-origin-src="data:image/png;base64,iVBO">
  <div class="text_overflow album__photonumber">0</div></a></div>
)";

// Compares each parsed card with the expected row of the same index, so page order is checked
// along with the fields. A card added to kCards needs a row here, and the size check and loop
// bound raised.
TEST(StoreListPage, CardsOfBothLayoutsWithTheirCoversAndCounts) {
    const StoreListPage page = ParseStoreListPage(kCards, "https://s.x.yupoo.com/albums?page=1");
    // An ASSERT, because the loop below indexes four albums and would read past the end of a
    // shorter result.
    ASSERT_EQ(page.albums.size(), 4u);
    struct Expect {
        const char* id;
        QString name;
        int count;
        const char* cover;
    } expect[] = {
        {"101", "Tom & Jerry", 12, "https://photo.yupoo.com/s/aa/small.jpeg"},
        {"102", "B", 3, "https://photo.yupoo.com/s/bb/medium.jpg"},
        {"103", QString::fromUtf16(u"Women's = 女装"), 897, "https://photo.yupoo.com/s/cc/medium.jpg"},
        {"104", "Scarf", 0, ""}, // an empty album's placeholder is no cover
    };
    for (size_t i = 0; i < 4; ++i) {
        const AlbumRecord& r = page.albums[i];
        EXPECT_EQ(page.albums[i].albumId, expect[i].id);
        // Names come back with entities decoded, the numeric ones too: "Women&#x27;s &#x3D; 女装"
        // has to read "Women's = 女装".
        EXPECT_EQ(r.name, expect[i].name);
        EXPECT_EQ(r.pictureCount, expect[i].count);
        // A data: image is only a placeholder. Card 103 has one in src, so its cover comes from
        // data-origin-src; card 104 has one in both, so its cover stays empty.
        EXPECT_EQ(r.coverAddress, expect[i].cover);
        // The card's rooted href is resolved against the page address: host and scheme come from
        // the page, while the page's own "?page=1" is dropped and the href's "?uid=1" kept.
        EXPECT_EQ(r.address, QString("https://s.x.yupoo.com/albums/%1?uid=1").arg(expect[i].id));
    }
    EXPECT_FALSE(page.paginated); // a page without page links is the only page
    // Zero stands for "no count announced", not for a list without pages.
    EXPECT_EQ(page.lastPage, 0);
    // The page's own scheme goes to protocol-relative covers.
    EXPECT_EQ(ParseStoreListPage(kCards, "http://s.x.yupoo.com/albums").albums[0].coverAddress,
              "http://photo.yupoo.com/s/aa/small.jpeg");
}

// The page count can stand in the English text, in the Chinese text or in the max attribute of the
// page input. The second and third cases offer just one source each, so each must work alone, and
// the third also puts max before name.
TEST(StoreListPage, PaginationAnnouncesTheLastPage) {
    // The nav is left open here and each case closes it. The link to page 2 is in every case that
    // uses this string, yet the case without a count expects 0: a linked page number is not taken
    // for the last page.
    const QString links =
        R"(<nav class="pagination__main"><a href="/albums?page&#x3D;2" class="pagination__number">2</a>)";
    struct Case {
        QString html;
        bool paginated;
        int last;
    } cases[] = {
        {links + "<form class=\"pagination__jumpwrap\"><span>in total 125 pages</span>"
                 "<input name=\"page\" type=\"number\" min=\"1\" max=\"125\"></form></nav>",
         true, 125},
        {links +
             QString::fromUtf16(u"<form class=\"pagination__jumpwrap\"><span>共 7 页</span></form></nav>"),
         true, 7},
        {links + "<form class=\"pagination__jumpwrap\"><input max=\"9\" name=\"page\"></form></nav>", true,
         9},
        {links + "</nav>", true, 0}, // links but no count: read until a page brings nothing new
        {"<div>no pages here</div>", false, 0},
    };
    for (const Case& c : cases) {
        const StoreListPage page = ParseStoreListPage(c.html, "https://s.x.yupoo.com/albums");
        EXPECT_EQ(page.paginated, c.paginated) << c.html.toStdString();
        EXPECT_EQ(page.lastPage, c.last) << c.html.toStdString();
    }
}

// What a store shows instead of its list: the lock form, the suspended store; and a search page's cards.
TEST(StoreListPage, LockedSuspendedAndSearchPages) {
    // The third case is parsed a second time after the loop by its index, so a new case belongs at
    // the end.
    struct Case {
        const char16_t* html;
        bool locked, suspended;
        int albums;
    } cases[] = {
        {u"<html><head><title>Home | s</title></head><body><div class=\"indexlock__main\">"
         u"<div class=\"indexlock__title\">主页已加密，请输入密码</div><input id=\"indexlock__input\" "
         u"type=\"password\">"
         u"<div class=\"indexlock__error\">密码错误</div><label><input "
         u"type=\"checkbox\">记住7天</label></div></body></html>",
         true, false, 0},
        {u"<html><head><title>该店铺暂停访问 | Yupoo</title></head><body><p>暂停访问</p></body></html>",
         false, true, 0},
        {u"<html><head><title>搜索 | s</title></head><body><div class=\"showindex__children\">"
         u"<a class=\"album__main\" title=\"红色外套\" href=\"/albums/7?uid=1\"><div "
         u"class=\"album__photonumber\">4</div>"
         u"</a></div><nav class=\"pagination__main\"><a "
         u"href=\"/search/album?uid=1&amp;q=%E7%BA%A2&amp;page&#x3D;2\">2"
         u"</a><span>in total 2 pages</span></nav></body></html>",
         false, false, 1},
    };
    for (const Case& c : cases) {
        // The search page gets the plain albums address here as well; the flags and the number of
        // cards must come from the markup alone.
        const StoreListPage page =
            ParseStoreListPage(QString::fromUtf16(c.html), "https://s.x.yupoo.com/albums");
        EXPECT_EQ(page.locked, c.locked) << QString::fromUtf16(c.html).toStdString();
        EXPECT_EQ(page.suspended, c.suspended) << QString::fromUtf16(c.html).toStdString();
        // Locked and suspended pages both give zero albums, so only the flags tell them from a
        // list that is simply empty.
        EXPECT_EQ(int(page.albums.size()), c.albums);
    }
    // Parsed again under its real address, to see that the search path and query do not leak into
    // the album's address.
    const StoreListPage search = ParseStoreListPage(QString::fromUtf16(cases[2].html),
                                                    "https://s.x.yupoo.com/search/album?uid=1&q=%E7%BA%A2");
    ASSERT_EQ(search.albums.size(), 1u);
    EXPECT_EQ(search.albums[0].address, "https://s.x.yupoo.com/albums/7?uid=1");
    // This page has neither a jump form nor a max attribute, so the 2 is read from "in total 2
    // pages" directly inside the nav.
    EXPECT_EQ(search.lastPage, 2);
}

// The pages saved from the live site (not part of the project): set NORVALE_REALPAGES_DIR to check them.
TEST(StoreListPage, SavedLivePages) {
    const QString dir = qEnvironmentVariable("NORVALE_REALPAGES_DIR");
    // Unset and empty are treated alike, and the skip leaves the test before any file is opened.
    if (dir.isEmpty()) GTEST_SKIP() << "NORVALE_REALPAGES_DIR not set";
    // countSum is the sum of the picture counts over all cards of a page, which catches a misread
    // count without listing some 120 numbers per file. A lastPage of 0 marks the pages that
    // announce no count.
    struct Page {
        const char* file;
        const char* url;
        size_t albums;
        int countSum;
        int lastPage;
    } pages[] = {
        {"rmqc-albums-page1-of125-v4.31.10.html", "https://rmqc.x.yupoo.com/albums", 120, 1327, 125},
        {"rmqc-albums-page72-of125-v4.31.10.html", "https://rmqc.x.yupoo.com/albums?page=72", 120, 1352, 125},
        {"rmqc-albums-page1-of72-v4.30.6.html", "https://rmqc.x.yupoo.com/albums", 120, 1353, 72},
        {"rmqc-albums-page72-last-of72-v4.30.6.html", "https://rmqc.x.yupoo.com/albums?page=72", 119, 1301,
         72},
        {"store297228164-home-commerce-en.html", "https://297228164.x.yupoo.com", 43, 21494, 0},
        {"store297228164-albums-commerce-zh.html", "https://297228164.x.yupoo.com/albums", 43, 21494, 0},
    };
    for (const Page& p : pages) {
        QFile f(dir + "/" + p.file);
        // A file that is missing ends the whole test, not just its turn of the loop, so the folder
        // must hold all six.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << p.file;
        const StoreListPage page = ParseStoreListPage(QString::fromUtf8(f.readAll()), p.url);
        EXPECT_EQ(page.albums.size(), p.albums) << p.file;
        EXPECT_EQ(page.lastPage, p.lastPage) << p.file;
        EXPECT_FALSE(page.locked) << p.file;
        EXPECT_FALSE(page.suspended) << p.file;
        int sum = 0, noCover = 0;
        // Equal ids collapse in the set, so its size matches the album count only when no card was
        // read twice.
        QSet<QString> ids;
        for (size_t i = 0; i < page.albums.size(); ++i) {
            const AlbumRecord& r = page.albums[i];
            sum += r.pictureCount;
            ids.insert(page.albums[i].albumId);
            EXPECT_FALSE(r.name.isEmpty()) << p.file << " " << i;
            // Only the end of the address is compared, so this ties each address to its own album
            // id but does not check the host.
            EXPECT_TRUE(r.address.endsWith("/albums/" + page.albums[i].albumId + "?uid=1"))
                << r.address.toStdString();
            if (r.coverAddress.isEmpty())
                ++noCover;
            else
                EXPECT_TRUE(r.coverAddress.startsWith("https://")) << r.coverAddress.toStdString();
        }
        EXPECT_EQ(sum, p.countSum) << p.file;
        EXPECT_EQ(size_t(ids.size()), p.albums) << p.file;
        // The expectation hangs on the file name: the two files with "commerce" in theirs have
        // exactly one album without a cover, the other four have none. Renaming a saved page can
        // therefore break this check.
        EXPECT_EQ(noCover, QByteArray(p.file).contains("commerce") ? 1 : 0) << p.file;
    }
}

} // namespace
