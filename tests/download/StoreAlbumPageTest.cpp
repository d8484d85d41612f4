// Album pages of today's photo site: items, videos, names, the big size.
#include "download/StoreAlbumPage.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(page.title, "Gremio & Co");
    EXPECT_FALSE(page.locked);
    ASSERT_EQ(page.items.size(), 4u);
    struct Expect {
        const char* id;
        bool video;
        const char* address;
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
    EXPECT_TRUE(ParseStoreAlbumPage("<html><body>nothing</body></html>", "https://s/").items.empty());
}

TEST(StoreAlbumPage, BigSizeAndNameTexts) {
    EXPECT_EQ(BigPictureAddress("https://photo.yupoo.com/s/h1/a1b2.jpg"),
              "https://photo.yupoo.com/s/h1/big.jpg");
    EXPECT_EQ(BigPictureAddress("https://photo.yupoo.com/s/h1/a1b2.PNG?x=1"),
              "https://photo.yupoo.com/s/h1/big.PNG");
    EXPECT_EQ(BigPictureAddress("https://photo.yupoo.com/s/h1/noext"), "https://photo.yupoo.com/s/h1/big");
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
