/*
 * Pins down the text helpers for marker searches, list replacement, entities, code pages and UTF-8
 * detection, mostly with tables of input and expected output. Several helpers change the text they
 * are given, so the tests check both the returned value and what is left of the text, and table
 * rows are copied into a fresh string before such a call. A marker that is not found leaves the
 * text as it was.
 */
#include "text/TextScan.h"
#include "base/Utf16.h"
#include "text/CodePages.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtractBetween, ConsumingLeavesValueAndEndMarkerForTheNextSearch) {
    QString text = "a<b>1</b><b>2</b>";
    EXPECT_EQ(ExtractBetween(text, "<b>", "</b>"), "1");
    EXPECT_EQ(text, "a<b>1</b><b>2</b>");
    // Consuming cuts the text to where the value starts, not past the end marker. The next search
    // still works because it looks for the start marker first and so passes over the leftover
    // "</b>".
    EXPECT_EQ(ExtractBetween(text, "<b>", "</b>", EXTRACT_CONSUME), "1");
    EXPECT_EQ(text, "1</b><b>2</b>");
    EXPECT_EQ(ExtractBetween(text, "<b>", "</b>", EXTRACT_CONSUME), "2");
    EXPECT_EQ(text, "2</b>");
}

// Without EXTRACT_TO_END a missing end marker gives an empty result; with it, the rest of the
// text. An empty end marker counts as found right after the start, so EXTRACT_TO_END has no effect
// there.
TEST(ExtractBetween, MissingMarkersAndEmptyEnd) {
    struct Case {
        const char* text;
        const char* start;
        const char* end;
        unsigned flags;
        const char* result;
        const char* after;
    } cases[] = {
        {"abc", "x", "c", EXTRACT_CONSUME | EXTRACT_TO_END, "", "abc"}, // absent start: untouched
        {"abc", "a", "x", 0, "", "abc"},
        {"abc", "a", "x", EXTRACT_TO_END, "bc", "abc"},
        {"abc", "a", "x", EXTRACT_TO_END | EXTRACT_CONSUME, "bc", "bc"},
        {"abc", "a", "", 0, "", "abc"}, // an empty end is found at 0
        {"abc", "a", "", EXTRACT_TO_END, "", "abc"},
        {"xxABCyy", "ABC", "y", EXTRACT_CONSUME, "", "yy"},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        EXPECT_EQ(ExtractBetween(text, c.start, c.end, c.flags), c.result) << c.text << " " << c.start;
        EXPECT_EQ(text, c.after) << c.text << " " << c.start;
    }
}

TEST(SkipAndCut, ReturnThePositionInTheOriginalText) {
    QString a = "xxABCyy";
    // The flag decides whether the marker itself goes too: false keeps "ABC" at the front, true
    // removes it.
    EXPECT_EQ(SkipToMarker(a, "ABC", false), 2);
    EXPECT_EQ(a, "ABCyy");
    QString b = "xxABCyy";
    EXPECT_EQ(SkipToMarker(b, "ABC", true), 2);
    EXPECT_EQ(b, "yy");
    QString c = "xxABCyy";
    EXPECT_EQ(SkipToMarker(c, "Q", true), -1);
    EXPECT_EQ(c, "xxABCyy");
    QString d = "http://h/a?b?c";
    // The cut is at the first of the two question marks, and the marker goes with the tail, so a
    // second call finds none.
    EXPECT_EQ(CutAtMarker(d, "?"), 10);
    EXPECT_EQ(d, "http://h/a");
    EXPECT_EQ(CutAtMarker(d, "?"), -1);
    EXPECT_EQ(d, "http://h/a");
}

TEST(CountAndSplit, PiecesAndCounts) {
    struct Case {
        const char* text;
        const char* marker;
        qsizetype count;
        QStringList pieces;
    } cases[] = {
        {"a|b||c", "|", 3, {"a", "b", "", "c"}}, {"abc", "|", 0, {}}, {"|", "|", 1, {"", ""}},
        {"aaaa", "aa", 2, {"", "", ""}},         {"abc", "", 0, {}}, // an empty marker terminates and finds
                                                                     // nothing
    };
    for (const Case& c : cases) {
        // The old entry shows that the list is emptied first, even when no marker is found. The
        // return value counts markers, not pieces: "a|b||c" gives 3 with four pieces, while "abc"
        // gives 0 and no piece at all, not the whole text.
        QStringList pieces{"stale"};
        EXPECT_EQ(CountMarker(c.text, c.marker), c.count) << c.text;
        EXPECT_EQ(SplitByMarker(c.text, c.marker, pieces), c.count) << c.text;
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
}

// Pairs run one after another over the whole text: "ab" becomes "bb" by the first pair, then "cc"
// by the second. When the lists differ in length, the from-text is searched for as it stands, bars
// included.
TEST(ReplaceByLists, PairsInOrderOrTheWholeList) {
    struct Case {
        const char* target;
        const char* from;
        const char* to;
        const char* result;
    } cases[] = {
        {"ab", "a|b", "b|c", "cc"},     // later pairs see earlier output
        {"ab a|b", "a|b", "x", "ab x"}, // counts differ: literal list text
        {"a_b c", "_| ", "-|", "a-bc"}, {"a_b c", "_| ", "-", "a_b c"},
        {"abc", "|b", "x|y", "ayc"}, // empty from-piece replaces nothing
        {"abc", "", "", "abc"},
    };
    for (const Case& c : cases) {
        QString t = c.target;
        ReplaceByLists(t, c.from, c.to);
        EXPECT_EQ(t, c.result) << c.target << " " << c.from << " " << c.to;
    }
}

// The order shows in doubly escaped text: &amp; is decoded after &quot; but before &lt;, so
// "&amp;lt;" ends as "<" while "&amp;quot;" stops at "&quot;". Names are case-sensitive, and
// &nbsp; becomes a plain space.
TEST(DecodeHtmlEntities, SevenEntitiesInTheirOrder) {
    struct Case {
        QString in, out;
    } cases[] = {
        {"&amp;lt;", "<"},
        {"&amp;quot;", "&quot;"},
        {"&#34; &AMP;", "&#34; &AMP;"},
        {"&quot;&amp;&lt;&gt;&nbsp;&hellip;&#39;", U(u"\"&<> \u2026'")},
        {"&amp;amp;", "&amp;"},
    };
    for (Case& c : cases) {
        QString t = c.in;
        DecodeHtmlEntities(t);
        EXPECT_EQ(t, c.out) << c.in.toStdString();
    }
}

TEST(CodePages, GbkBothWaysWithDefaultCharacter) {
    EXPECT_EQ(WideToGbk(U(u"a\u4e2d")), QByteArray("a\xD6\xD0"));
    EXPECT_EQ(WideToGbk(U(u"\uAC00x")), QByteArray("?x")); // Hangul is not in GBK
    // A zero character ends the conversion, here and in BytesToWide below; what follows it is
    // dropped.
    EXPECT_EQ(WideToGbk(QString("ab") + QChar(0) + "cd"), QByteArray("ab"));
    EXPECT_EQ(BytesToWide(QByteArray("\xD6\xD0"), CP_GBK), U(u"\u4e2d"));
    EXPECT_EQ(BytesToWide(QByteArray("\xE4\xB8\xAD"), CP_UTF8), U(u"\u4e2d"));
    EXPECT_EQ(BytesToWide(QByteArray("\xB0\xA1"), CP_EUCKR), U(u"\uAC00"));
    EXPECT_EQ(BytesToWide(QByteArray("\xA4\xA4"), CP_BIG5), U(u"\u4e2d"));
    // The explicit size is needed to get the bytes after the zero into the array at all.
    EXPECT_EQ(BytesToWide(QByteArray("ab\0cd", 5), CP_UTF8), "ab");
    EXPECT_EQ(BytesToWide(QByteArray(), CP_UTF8), "");
    EXPECT_EQ(BytesToWide(QByteArray("abc"), 1252), ""); // unknown code page
    EXPECT_EQ(BytesToWide("abcdef", 3, CP_GBK), "abc");  // exactly the given count
}

// The result is 1 only when a complete multi-byte sequence is present, so plain ASCII gives 0
// although it is valid UTF-8. A sequence cut short at the end also gives 0, as does D6 D0, where
// the second byte is no continuation byte.
TEST(IsUtf8Text, Table) {
    struct Case {
        QByteArray bytes;
        int result;
    } cases[] = {
        {"abc", 0},
        {"\xE4\xB8\xAD", 1},
        {"ab\xE4", 0},
        {"\xD6\xD0", 0},
        {"", 0},
        {"\x80", 0},
        {"\xC3\xA9z", 1},
        {"\xF8\x80\x80\x80\x80", 1}, // lengths only, no range check
        {"\xFC\x80\x80\x80\x80\x80", 1},
        {"\xE4\xB8", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUtf8Text(c.bytes), c.result) << c.bytes.toHex().toStdString();
}

TEST(RandomFractionText, SixteenDecimalsAndALineFeed) {
    const QString t = RandomFractionText();
    // Has to stop the test on failure: chopping below would otherwise remove a digit.
    ASSERT_TRUE(t.endsWith('\n'));
    const QString number = t.chopped(1);
    // "0." and sixteen decimals make 18 characters.
    EXPECT_EQ(number.size(), 18) << number.toStdString();
    bool ok = false;
    const double v = number.toDouble(&ok);
    EXPECT_TRUE(ok);
    EXPECT_GE(v, 0.0);
    EXPECT_LE(v, 1.0);
}

} // namespace
