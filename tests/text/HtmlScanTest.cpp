#include "text/HtmlScan.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlScan, EntitiesDecoded) {
    struct Case {
        const char* in;
        QString out;
    } cases[] = {
        {"Women&#x27;s", "Women's"},
        {"page&#x3D;2", "page=2"},
        {"a &amp; b &lt;c&gt;", "a & b <c>"},
        {"&#20320;&#x597D;", QString::fromUtf16(u"你好")},
        {"&quot;q&quot; &apos;", "\"q\" '"},
        {"AT&T &unknown; &#0; &#xD800; & ;", "AT&T &unknown; &#0; &#xD800; & ;"}, // left as they are
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeHtmlText(c.in), c.out) << c.in;
}

TEST(HtmlScan, TagsByClassOutsideScriptsAndComments) {
    const QString html = R"(<script>x = '<a class="card" href="wrong">';</script><!-- <a class="card"> -->
<A CLASS='big card' href=/albums/1 data-x="a&amp;b" title="one">t</A><a class="cardboard">no</a>
<a class="card" title="two"
   href="/albums/2">)";
    HtmlTag tag;
    ASSERT_TRUE(FindTag(html, 0, "a", {"card"}, tag));
    EXPECT_EQ(tag.attribute("href"), "/albums/1");
    EXPECT_EQ(tag.attribute("data-x"), "a&b");
    EXPECT_EQ(TextAfter(html, tag), "t");
    ASSERT_TRUE(FindTag(html, tag.end, "a", {"card"}, tag));
    EXPECT_EQ(tag.attribute("title"), "two");
    EXPECT_EQ(tag.attribute("href"), "/albums/2");
    EXPECT_FALSE(FindTag(html, tag.end, "a", {"card"}, tag));
    // An unfinished tag ends the search instead of reading past the text.
    EXPECT_FALSE(FindTag(R"(<a class="card" title="open)", 0, "a", {"card"}, tag));
}

} // namespace
