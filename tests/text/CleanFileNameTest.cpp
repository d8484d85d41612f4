#include "text/CleanFileName.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

TEST(CleanFileName, StepsInOrder) {
    struct Case {
        QString in, out;
    } cases[] = {
        {"Tom&amp;Jerry: 2015/03", "Tom&Jerry 201503"},
        {"  my   album  ", "my album"},
        {"a : b", "a  b"}, // spaces are collapsed before removals
        {"...", QString::fromUtf16(u"\u3002\u3002\u3002")},
        {"..abc..", "abc"},
        {"abc.", "abc"},
        {". .", ""}, // not dots only: the blank keeps the dots removable
        {"a\tb", "a_b"},
        {QString("a") + QChar(7) + "b", "ab"},
        {"&nbsp;x&nbsp;", "x"},
        {"???", ""},
        {"a\\b/c*d\"e<f>g|h\r\ni", "abcdefghi"},
        {"../../etc", "etc"}, // slashes go first, then the leading dots
        // Found by fuzzing: a trim uncovering dots left ".x", "." or ".." (a folder one level up).
        {". .x", "x"},
        {". . .", ""},
        {". .. .", ""},
        {".. .x. .", "x"},
        {QString("a") + QChar(0) + "b", "ab"},
        // Control characters never pass: a name printed on a terminal cannot carry escape sequences.
        {QString("a") + QChar(0x1b) + "[2Jb", "a[2Jb"},
        {QString("x") + QChar(0x7f) + QChar(0x9b) + QChar(0x0b) + "y", "xy"},
        {QString(QChar(0x1b)) + "..x", "x"},
    };
    for (Case& c : cases) {
        QString t = c.in;
        CleanFileName(t, false);
        EXPECT_EQ(t, c.out) << c.in.toStdString();
    }
}

TEST(CleanFileName, FallbackOnlyForEmptyOrOverlong) {
    const QRegularExpression stamp("^\\d{14}$");
    QString empty = "???";
    CleanFileName(empty, true);
    EXPECT_TRUE(stamp.match(empty).hasMatch()) << empty.toStdString();

    QString n999(999, 'x');
    QString kept = n999;
    CleanFileName(kept, true);
    EXPECT_EQ(kept, n999);

    QString n1000(1000, 'x');
    CleanFileName(n1000, true);
    EXPECT_TRUE(stamp.match(n1000).hasMatch());

    QString plainLong(1000, 'x');
    CleanFileName(plainLong, false);
    EXPECT_EQ(plainLong.size(), 1000);
}

} // namespace
