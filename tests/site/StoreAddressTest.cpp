// Which addresses name a store, and what they list.
#include "site/StoreAddress.h"

#include "SiteEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(StoreAddress, WhichAddressesAreAStoreAndWhatTheyList) {
    struct Case {
        const char* alt;
        const char* in;
        const char* listPage2; // nullptr: not a store's address; "" : one album
        const char* album;
    } cases[] = {
        {"x.yupoo.com", "https://rmqc.x.yupoo.com/albums", "https://rmqc.x.yupoo.com/albums?page=2", ""},
        {"x.yupoo.com", "https://rmqc.x.yupoo.com", "https://rmqc.x.yupoo.com/albums?page=2", ""},
        {"x.yupoo.com", "http://RMQC.x.yupoo.com/", "http://rmqc.x.yupoo.com/albums?page=2", ""},
        // a list page's address lists the whole store from page 1
        {"x.yupoo.com", "https://rmqc.x.yupoo.com/albums?page=72", "https://rmqc.x.yupoo.com/albums?page=2",
         ""},
        // any other path of a store lists the store
        {"x.yupoo.com", "https://rmqc.x.yupoo.com/contact", "https://rmqc.x.yupoo.com/albums?page=2", ""},
        {"x.yupoo.com", "https://s.x.yupoo.com/categories/4066779?isSubCate=true&page=3",
         "https://s.x.yupoo.com/categories/4066779?isSubCate=true&page=2", ""},
        {"x.yupoo.com", "https://s.x.yupoo.com/collections/12", "https://s.x.yupoo.com/collections/12?page=2",
         ""},
        {"x.yupoo.com", "https://s.x.yupoo.com/albums/225417700?uid=1", "", "225417700"},
        {"x.yupoo.com", "https://s.x.yupoo.com/albums/225417700", "", "225417700"},
        // not a store: the classic host, another domain, a deeper sub-host, the second host itself
        {"x.yupoo.com", "http://www.yupoo.com/photos/m/albums/", nullptr, nullptr},
        {"x.yupoo.com", "https://rmqc.x.yupoo.com.evil.example/albums", nullptr, nullptr},
        {"x.yupoo.com", "https://a.b.x.yupoo.com/albums", nullptr, nullptr},
        {"x.yupoo.com", "https://x.yupoo.com/albums", nullptr, nullptr},
        {"x.yupoo.com", "ftp://rmqc.x.yupoo.com/albums", nullptr, nullptr},
        {"x.yupoo.com", "rmqc.x.yupoo.com/albums", nullptr, nullptr},
        // a configured port is matched with the host
        {"x.localhost:8123", "http://demo.x.localhost:8123/albums",
         "http://demo.x.localhost:8123/albums?page=2", ""},
        {"x.localhost:8123", "http://demo.x.localhost:9000/albums", nullptr, nullptr},
        {"x.localhost:8123", "http://demo.x.localhost/albums", nullptr, nullptr},
        {"x.yupoo.com", "https://rmqc.x.yupoo.com:8443/albums", nullptr, nullptr},
        // the store's search results: the query kept, the page counted
        {"x.yupoo.com", "https://s.x.yupoo.com/search/album?uid=1&q=red%20bag&page=4",
         "https://s.x.yupoo.com/search/album?uid=1&q=red%20bag&page=2", ""},
        {"x.yupoo.com", "http://s.x.yupoo.com/search/album?uid=1&q=%E5%A4%96%E5%A5%97",
         "http://s.x.yupoo.com/search/album?uid=1&q=%E5%A4%96%E5%A5%97&page=2", ""},
        // the second host's path form: the same pages of the store's own sub-host
        {"x.yupoo.com", "https://x.yupoo.com/photos/rmqc/albums", "https://rmqc.x.yupoo.com/albums?page=2",
         ""},
        {"x.yupoo.com", "http://x.yupoo.com/photos/RMQC/albums/", "http://rmqc.x.yupoo.com/albums?page=2",
         ""},
        {"x.yupoo.com", "https://x.yupoo.com/photos/s/albums/225417700", "", "225417700"},
        {"x.yupoo.com", "https://x.yupoo.com/photos/s/categories/4066779?isSubCate=true",
         "https://s.x.yupoo.com/categories/4066779?isSubCate=true&page=2", ""},
        {"x.yupoo.com", "https://x.yupoo.com/photos/s/collections/12?page=9",
         "https://s.x.yupoo.com/collections/12?page=2", ""},
        {"x.localhost:8123", "http://x.localhost:8123/photos/demo/albums",
         "http://demo.x.localhost:8123/albums?page=2", ""},
        // a store name that is no host label, another host's path, a path without a store
        {"x.yupoo.com", "https://x.yupoo.com/photos/evil.example%2F/albums", nullptr, nullptr},
        {"x.yupoo.com", "https://x.yupoo.com/photos/a.b/albums", nullptr, nullptr},
        {"x.yupoo.com", "https://x.yupoo.com/photos//albums", nullptr, nullptr},
        {"x.yupoo.com", "https://x.yupoo.com/albums", nullptr, nullptr},
        {"x.yupoo.com", "https://www.yupoo.com/photos/rmqc/albums", nullptr, nullptr},
        {"x.localhost:8123", "http://x.localhost:9000/photos/demo/albums", nullptr, nullptr},
    };
    SiteEnvironment environment;
    for (const Case& c : cases) {
        environment.setAltHost(c.alt);
        StoreAddress a;
        const bool ok = ParseStoreAddress(c.in, a);
        EXPECT_EQ(ok, c.listPage2 != nullptr) << c.in;
        if (!ok || !c.listPage2) continue;
        EXPECT_EQ(a.albumId, c.album) << c.in;
        if (a.albumId.isEmpty())
            EXPECT_EQ(a.listPageUrl(2), c.listPage2) << c.in;
        else
            EXPECT_EQ(a.albumPageUrl(2), a.origin + "/albums/" + c.album + "?uid=1&page=2") << c.in;
    }
    environment.setAltHost({});
    StoreAddress a;
    ASSERT_TRUE(ParseStoreAddress("https://rmqc.x.yupoo.com/albums", a));
    EXPECT_EQ(a.store, "rmqc");
    ASSERT_TRUE(ParseStoreAddress("https://x.yupoo.com/photos/Rmqc/albums/7", a));
    EXPECT_EQ(a.store, "rmqc");
    EXPECT_EQ(a.origin, "https://rmqc.x.yupoo.com");
    EXPECT_EQ(a.albumUrl(), "https://rmqc.x.yupoo.com/albums/7?uid=1");
}

// Stores of a further store domain (NORVALE_SITE_STORE_HOSTS) read as stores of the second host, each its
// own member beside a store of the same name there.
TEST(StoreAddress, StoresOfAFurtherDomain) {
    SiteEnvironment environment;
    environment.setAltHost("x.yupoo.com");
    environment.set("NORVALE_SITE_STORE_HOSTS", {}); // the default: x.zhidian-inc.cn
    const struct {
        const char* in;
        const char* origin; // nullptr: not a store
        const char* album;
        const char* member;
    } cases[] = {
        {"https://abc.x.zhidian-inc.cn/albums", "https://abc.x.zhidian-inc.cn", "",
         "store:abc@x.zhidian-inc.cn"},
        {"https://ABC.X.ZHIDIAN-INC.CN/categories/5", "https://abc.x.zhidian-inc.cn", "",
         "store:abc@x.zhidian-inc.cn"},
        {"https://x.zhidian-inc.cn/photos/abc/albums/77", "https://abc.x.zhidian-inc.cn", "77",
         "store:abc@x.zhidian-inc.cn"},
        {"https://abc.x.yupoo.com/albums", "https://abc.x.yupoo.com", "", "store:abc"},
        {"https://abc.zhidian-inc.cn/albums", nullptr, nullptr, ""},
        {"https://abc.x.zhidian-inc.cn.evil.example/albums", nullptr, nullptr, ""},
        {"https://a.b.x.zhidian-inc.cn/albums", nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        StoreAddress a;
        const bool ok = ParseStoreAddress(c.in, a);
        EXPECT_EQ(ok, c.origin != nullptr) << c.in;
        EXPECT_EQ(MemberKeyOf(c.in), c.member) << c.in;
        if (!ok || !c.origin) continue;
        EXPECT_EQ(a.store, "abc") << c.in;
        EXPECT_EQ(a.origin, c.origin) << c.in;
        EXPECT_EQ(a.albumId, c.album) << c.in;
    }
    EXPECT_EQ(UnwrapExternalLink("https://x.zhidian-inc.cn/external?url=https%3A%2F%2Fexample.com%2F"),
              "https://example.com/");
    // A list of its own replaces the default.
    environment.set("NORVALE_SITE_STORE_HOSTS", "y.example.org|z.example.org:8443");
    StoreAddress a;
    EXPECT_FALSE(ParseStoreAddress("https://abc.x.zhidian-inc.cn/albums", a));
    EXPECT_TRUE(ParseStoreAddress("https://abc.y.example.org/albums", a));
    EXPECT_TRUE(ParseStoreAddress("https://abc.z.example.org:8443/albums", a));
    EXPECT_FALSE(ParseStoreAddress("https://abc.z.example.org/albums", a));
}

TEST(StoreAddress, WrappedLinksBecomeTheirTargets) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"https://x.yupoo.com/external?url=https%3A%2F%2Fshop.example%2Fitem%3Fid%3D1%26c%3D2",
         "https://shop.example/item?id=1&c=2"},
        {"http://x.yupoo.com/external?url=http%3A%2F%2Fa.example%2F", "http://a.example/"},
        {"https://s.x.yupoo.com/external?url=https%3A%2F%2Fb.example", "https://b.example"},
        // the live site's: encoded twice, an entity inside
        {"https://x.yupoo.com/external?url=https%253A%252F%252Fweidian.com%252Fitem.html%253FitemID%253D123"
         "%2526amp%253Bspider_token%253D77",
         "https://weidian.com/item.html?itemID=123&spider_token=77"},
        // a target that is no web address stays as the page had it
        {"https://x.yupoo.com/external?url=javascript%253Aalert(1)",
         "https://x.yupoo.com/external?url=javascript%253Aalert(1)"},
        // not a wrapper: another host, another path, no target
        {"https://evil.example/external?url=https%3A%2F%2Fb.example",
         "https://evil.example/external?url=https%3A%2F%2Fb.example"},
        {"https://x.yupoo.com/albums?url=x", "https://x.yupoo.com/albums?url=x"},
        {"https://x.yupoo.com/external", "https://x.yupoo.com/external"},
        {"plain text", "plain text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnwrapExternalLink(c.in), c.out) << c.in;
}

} // namespace
