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

// Tags are matched where they stand and read whole only when they match: what the match sees is what a
// tag read whole holds.
TEST(HtmlScan, AMatchSeesTheTagAsReadWhole) {
    struct Case {
        const char* html;
        const char* name;
        QStringList tokens;
        const char* id; // the matching tag's id, or null for none
    } cases[] = {
        {R"(<div class="x" class="card" id="no"><div class="card" id="yes">)",
         "div",
         {"card"},
         "yes"},                                                         // first class
        {R"(<div class="car&#x64;" id="yes">)", "div", {"card"}, "yes"}, // the decoded value
        {R"(<DIV Class="a  card b" ID=yes>)", "div", {"card", "a"}, "yes"},
        {R"(<div title="a > b" class="card" id="yes">)", "div", {"card"}, "yes"}, // ">" within quotes
        {R"(<divx class="card" id="no"><div class=card id=yes>)", "div", {"card"}, "yes"},
        {R"(<p class="card" id="yes">)", "", {"card"}, "yes"},
        {R"(<div class="cards" id="no">)", "div", {"card"}, nullptr},
        {R"(<div id="no">)", "div", {"card"}, nullptr},
        {R"(<style>.card{}</style><STYLE class="card" id="yes">)", "style", {"card"}, "yes"},
    };
    for (const Case& c : cases) {
        HtmlTag tag;
        const bool found = FindTag(c.html, 0, c.name, c.tokens, tag);
        EXPECT_EQ(found, c.id != nullptr) << c.html;
        if (found && c.id) {
            EXPECT_EQ(tag.attribute("id"), c.id) << c.html;
        }
    }
}

} // namespace
