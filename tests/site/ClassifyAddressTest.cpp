/*
 * Checks how an address text selects a site number and, for QQ addresses, a subtype. The text is
 * searched for known host fragments in a fixed order, so the order of the tests decides, not the
 * position in the text. The fragments can be replaced through an environment variable.
 */
#include "site/ClassifyAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassifyAddress, FirstMatchPastTheStartWins) {
    struct Case {
        const char* address;
        int current;
        int site;
        int qq;
        bool changed;
    } cases[] = {
        {"http://x.yupoo.com/photos/m/albums/", 0, 7, -1, true},
        {"http://www.yupoo.com/photos/m/", 3, 7, -1, true},
        {"http://user.qzone.qq.com/123", 7, 0, 0, true},
        {"http://t.qq.com/someone", 7, 0, 2, true},
        {"http://qun.qq.com/album/1", 7, 0, 1, true},
        {"http://weibo.com/u/1 http://www.yupoo.com/x", 0, 4, -1, true}, // Sina Weibo is tested before Yupoo
        {"http://item.taobao.com/a http://qq.com/", 7, 0, 0, true},      // QQ is tested first of all
        {"http://detail.tmall.com/item", 0, 11, -1, true},
        {"http://s.1688.com/x", 0, 11, -1, true},
        {"http://huaban.com/boards/1", 0, 18, -1, true},
        {"http://example.org/", 5, 5, -1, true},      // no match: the current selection
        {"www.yupoo.com/photos/m/", 3, 3, -1, false}, // no "http://": nothing changes
        {"HTTP://www.yupoo.com/photos/m/", 3, 3, -1, false},
        {"yupoo.com/ http://", 3, 3, -1, true},              // a fragment at position 0 does not count
        {"https://demo.x.yupoo.com/albums", 0, 7, -1, true}, // today's addresses are https
        {"https://user.qzone.qq.com/123", 7, 0, 0, true},
    };
    for (const Case& c : cases) {
        const AddressClass r = ClassifyAddress(c.address, c.current);
        EXPECT_EQ(r.site, c.site) << c.address;
        EXPECT_EQ(r.qqSubType, c.qq) << c.address;
        EXPECT_EQ(r.changed, c.changed) << c.address;
    }
}

TEST(ClassifyAddress, FragmentsComeFromConfiguration) {
    QStringList custom;
    for (int i = 0; i < 24; ++i)
        custom << QString("site%1.test/").arg(i);
    // The position in the list decides the result, so the list needs all 24 entries: entry 8 gives
    // site 7, entry 21 site 18.
    qputenv("NORVALE_CLASSIFY_FRAGMENTS", custom.join('|').toUtf8());
    EXPECT_EQ(ClassifyAddress("http://site8.test/photos/", 0).site, 7);
    EXPECT_EQ(ClassifyAddress("http://site21.test/", 0).site, 18);
    EXPECT_EQ(ClassifyAddress("http://site0.test/ site22.test/", 7).qqSubType, 2);
    // A list of the wrong length is ignored as a whole and the built-in fragments apply again.
    qputenv("NORVALE_CLASSIFY_FRAGMENTS", "too|few");
    EXPECT_EQ(ClassifyAddress("http://x.yupoo.com/", 0).site, 7);
    // The variable belongs to the whole process, so leaving it set would affect later tests.
    qunsetenv("NORVALE_CLASSIFY_FRAGMENTS");
}

} // namespace
