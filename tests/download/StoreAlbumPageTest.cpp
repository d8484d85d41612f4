// Album pages of today's photo site: items, videos, names, the big size.
#include "download/StoreAlbumPage.h"

#include "SiteEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Feeds short fixed HTML pages and bare addresses to the album page parser and its text helpers,
// then compares what comes back with literal values. The page below is the ordinary album: its
// four items differ in where the video type stands, which image attributes they carry and whether
// the address has a scheme. The item test reads it in full, and the removed-album test parses it
// again as the counterexample. Nothing is downloaded, and each test builds its own result, so
// their order does not matter.
const char* const kPage = R"(<html><body>
<div class="showalbumheader__main"><h1><span data-name="Gremio &amp; Co" class="showalbumheader__gallerytitle">Gremio &amp; Co</span></h1></div>
<div class="showalbum__parent showalbum__nor nor">
<div class="showalbum__children image__main" data-id="a1">
  <div class="image__imagewrap" data-type="photo">
    <img alt="IMG_1.jpg" data-origin-src="//photo.yupoo.com/s/h1/a1b2.jpg" data-src="//photo.yupoo.com/s/h1/big.jpg" src="data:image/gif;base64,R0">
  </div><div class="image__decs"><h3 class="image__title" title="ignored">ignored</h3></div>
</div>
<div class="showalbum__children image__main" data-id="a2" data-type="video">
  <div class="image__imagewrap"><img alt="clip.mp4" data-origin-src="//uvd.yupoo.com/s/2_thumb.jpg"></div>
</div>
<div class="showalbum__children image__main" data-id="a3">
  <div class="image__imagewrap" data-type="photo"><img data-origin-src="https://photo.yupoo.com/s/h3/c3.png"></div>
</div>
<div class="showalbum__children image__main" data-id="a4">
  <div class="image__imagewrap" data-type="video"><img alt="" data-src="//uvd.yupoo.com/s/4_thumb.jpg"></div>
</div>
</div></body></html>)";

TEST(StoreAlbumPage, ItemsVideosTitleAndAddresses) {
    const StoreAlbumPage page = ParseStoreAlbumPage(kPage, "https://s.x.yupoo.com/albums/9?uid=1&page=1");
    // The entity is decoded once, and the title is found although data-name stands before class in
    // the tag.
    EXPECT_EQ(page.title, "Gremio & Co");
    EXPECT_FALSE(page.locked);
    // Must stop the test on a wrong count, because the loop below indexes four items.
    ASSERT_EQ(page.items.size(), 4u);
    struct Expect {
        const char* id;
        bool video;
        // data-origin-src wins over data-src: a1 carries both and yields a1b2.jpg, not big.jpg. a4
        // has only data-src, which then serves. An address starting with "//" gets "https:", while
        // a3's full address stays as it is.
        const char* address;
        // A missing alt (a3) and an empty one (a4) both give an empty string. The h3 title
        // "ignored" must not take its place.
        const char* alt;
    } expect[] = {
        {"a1", false, "https://photo.yupoo.com/s/h1/a1b2.jpg", "IMG_1.jpg"},
        {"a2", true, "https://uvd.yupoo.com/s/2_thumb.jpg", "clip.mp4"}, // type on the item
        {"a3", false, "https://photo.yupoo.com/s/h3/c3.png", ""},
        {"a4", true, "https://uvd.yupoo.com/s/4_thumb.jpg", ""}, // type on the image wrapper
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(page.items[i].id, expect[i].id);
        EXPECT_EQ(page.items[i].video, expect[i].video) << i;
        EXPECT_EQ(page.items[i].address, expect[i].address);
        EXPECT_EQ(page.items[i].alt, expect[i].alt);
    }
}

TEST(StoreAlbumPage, ALockedAlbumAndAnEmptyPage) {
    const StoreAlbumPage locked = ParseStoreAlbumPage(
        R"(<form class="indexlock__main"><input id="indexlock__input" type="password"></form>)",
        "https://s.x.yupoo.com/");
    EXPECT_TRUE(locked.locked);
    EXPECT_TRUE(locked.items.empty());
    // A page without album markup is no error, just an empty item list.
    EXPECT_TRUE(ParseStoreAlbumPage("<html><body>nothing</body></html>", "https://s/").items.empty());
}

TEST(StoreAlbumPage, ARemovedAlbum) {
    const StoreAlbumPage removed = ParseStoreAlbumPage(
        QString::fromUtf16(
            u"<html><body><main class=\"notfound__main\"><p>该相册已不存在</p></main></body></html>"),
        "https://s.x.yupoo.com/albums/9?uid=1&page=1");
    EXPECT_TRUE(removed.removed);
    EXPECT_TRUE(removed.items.empty());
    // Same address as the removed page above, so the flag has to come from the HTML alone.
    EXPECT_FALSE(ParseStoreAlbumPage(kPage, "https://s.x.yupoo.com/albums/9?uid=1&page=1").removed);
}

// The description as the description file holds it: lines in CR LF, entities decoded, tags dropped, the
// site's wrapped links as their targets.
TEST(StoreAlbumPage, DescriptionWithWrappedLinks) {
    SiteEnvironment environment;
    environment.setAltHost({}); // the site's own second host
    struct Case {
        const char16_t* html;
        // In the first case the wrapped anchor's text gives way to its decoded target, while the
        // plain link keeps its text. The nested div does not end the description, and the div
        // after it stays out. In the fourth, "&lt;b&gt;" survives as "<b>": decoding before
        // dropping the tags would lose it. Blank or absent descriptions give an empty string.
        const char16_t* description;
    } cases[] = {
        {u"<div class=\"showalbumheader__gallerysubtitle htmlwrap__main\">  尺码 "
         u"S&amp;M<br>材质：棉<br/>购买："
         u"<a href=\"https://x.yupoo.com/external?url=https%3A%2F%2Fshop.example%2Fi%3Fid%3D1%26c%3D2\" "
         u"target=\"_blank\">点这里</a><br />见 "
         u"https://x.yupoo.com/external?url=https%3A%2F%2Fb.example%2F<br>"
         u"<div><b>粗</b> <a href=\"https://other.example/x\">别处</a></div>  </div><div "
         u"class=\"after\">不是</div>",
         u"尺码 S&M\r\n材质：棉\r\n购买：https://shop.example/i?id=1&c=2\r\n见 https://b.example/\r\n粗 "
         u"别处"},
        {u"<div class=\"showalbumheader__gallerysubtitle\">第一行\n第二行\r\n第三行</div>",
         u"第一行\r\n第二行\r\n第三行"},
        {u"<div class=\"showalbumheader__gallerysubtitle\"><p>一</p><p>二</p></div>", u"一\r\n二"},
        {u"<div class=\"showalbumheader__gallerysubtitle\">&lt;b&gt; is text</div>", u"<b> is text"},
        {u"<div class=\"showalbumheader__gallerysubtitle\"> </div>", u""},
        {u"<div class=\"showalbumheader__gallerytitle\">title only</div>", u""},
    };
    for (const Case& c : cases) {
        const QString html = QString::fromUtf16(c.html);
        EXPECT_EQ(ParseStoreAlbumPage(html, "https://s.x.yupoo.com/albums/9?uid=1").description,
                  QString::fromUtf16(c.description))
            << html.toStdString();
    }
}

// Only the last path segment counts, without its query: "x.png?v=1.gif" gives ".png", and the dot
// in the folder "h.png/x" is ignored. Known extensions come back in lower case; an unknown or
// missing one becomes ".jpg".
TEST(StoreAlbumPage, APictureKeepsTheExtensionOfItsAddress) {
    struct Case {
        const char* address;
        const char* ext;
    } cases[] = {
        {"https://photo.yupoo.com/s/h/a1b2.png", ".png"},
        {"https://photo.yupoo.com/s/h/A1B2.PNG", ".png"},
        {"https://photo.yupoo.com/s/h/big.jpeg", ".jpeg"},
        {"https://photo.yupoo.com/s/h/x.gif", ".gif"},
        {"https://photo.yupoo.com/s/h/x.webp", ".webp"},
        {"https://photo.yupoo.com/s/h/x.jpg", ".jpg"},
        {"https://photo.yupoo.com/s/h/x.bmp", ".jpg"},
        {"https://photo.yupoo.com/s/h/big", ".jpg"},
        {"https://photo.yupoo.com/s/h/x.png?v=1.gif", ".png"},
        {"https://photo.yupoo.com/s/h.png/x", ".jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StorePictureExtension(c.address), c.ext) << c.address;
}

TEST(StoreAlbumPage, BigSizeAndNameTexts) {
    EXPECT_EQ(BigPictureAddress("https://photo.yupoo.com/s/h1/a1b2.jpg"),
              "https://photo.yupoo.com/s/h1/big.jpg");
    // Only the file name is replaced: the extension keeps its case and the query is dropped.
    EXPECT_EQ(BigPictureAddress("https://photo.yupoo.com/s/h1/a1b2.PNG?x=1"),
              "https://photo.yupoo.com/s/h1/big.PNG");
    // No extension is invented here; for such an address StorePictureExtension answers ".jpg".
    EXPECT_EQ(BigPictureAddress("https://photo.yupoo.com/s/h1/noext"), "https://photo.yupoo.com/s/h1/big");
    // A picture extension is cut in either case, so adding the file's own later cannot give
    // "IMG_1.jpg.jpg". Other dots stay, as in "v1.2 final" and "notes.txt". When nothing is left,
    // as with ".jpg", the fallback name is used.
    struct Case {
        const char* alt;
        const char* name;
    } cases[] = {
        {"IMG_1.jpg", "IMG_1"},     {"IMG_1.JPEG", "IMG_1"},
        {"scan.webp", "scan"},      {"v1.2 final", "v1.2 final"},
        {"notes.txt", "notes.txt"}, {"", "Album"},
        {".jpg", "Album"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoreNameText(c.alt, "Album"), c.name) << c.alt;
}

} // namespace
