/*
 * Checks the text cipher as a pair: EncipherText turns a text into upper-case hex digits, and
 * DecipherText with the same key brings it back. Between the two stand the masked bytes, the text
 * XORed with the repeating key, where a result of zero, CR or LF is written as a two-byte escape.
 * ComplementHex converts between those bytes and their complemented hex. ShiftText, a separate
 * shift of GBK bytes, is checked last.
 */
#include "text/HiddenText.h"
#include "base/Config.h"
#include "text/CodePages.h"

#include <gtest/gtest.h>

namespace {

const QString kKey = Config::CipherKeyText();

TEST(HiddenText, DefaultKeyHasEightyOneCharacters) {
    EXPECT_EQ(kKey.size(), 81);
}

TEST(HiddenText, RoundTrip) {
    // The key's own characters at their positions force the escapes; CR and LF force the other two.
    QString keyEqual = kKey.left(5) + "\r\n" + kKey.mid(7, 3);
    QString keyShiftedCr, keyShiftedLf;
    // Masking XORs the key out again, leaving exactly 13 or 10 for each character, so each one
    // needs its escape.
    for (int i = 0; i < 4; ++i) {
        keyShiftedCr.append(QChar(kKey[i].unicode() ^ 13));
        keyShiftedLf.append(QChar(kKey[i].unicode() ^ 10));
    }
    const QString texts[] = {
        "",
        "hello",
        "line one\r\nline two\nend\r",
        QString::fromUtf16(u"没有获取到相册，请稍等..."),
        keyEqual,
        keyShiftedCr,
        keyShiftedLf,
        QString(200, 'z'), // longer than the key: the key wraps
    };
    for (const QString& plain : texts) {
        const QString cipher = EncipherText(plain, kKey);
        EXPECT_EQ(cipher.size() % 2, 0);
        for (QChar c : cipher)
            EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
        EXPECT_EQ(DecipherText(cipher, kKey), plain) << plain.toStdString();
    }
    // The round trip alone would also pass with hex digits that decipher to nothing.
    EXPECT_EQ(EncipherText("", kKey), "");
}

TEST(HiddenText, MaskedBytesNeverHoldZeroCrOrLf) {
    const QString plain = kKey.left(10) + "\r\n\r\n";
    // Mode 0 goes from hex back to the masked bytes. Without escapes the ten leading key
    // characters would each mask to zero.
    const QByteArray masked = ComplementHex(WideToGbk(EncipherText(plain, kKey)), 0);
    EXPECT_FALSE(masked.contains('\0'));
    EXPECT_FALSE(masked.contains('\r'));
    EXPECT_FALSE(masked.contains('\n'));
}

TEST(HiddenText, EscapesDecodeAsTheyAreWritten) {
    // Key "A": masked "A1" -> 'A', "A2" -> 'A'^13, "A3" -> 'A'^10, other bytes XOR 'A'.
    const QByteArray masked = QByteArray("A1A2A3") + char('x' ^ 'A');
    const QString cipher = QString::fromLatin1(ComplementHex(masked, 1));
    // 'A' ^ 13 is 'L' and 'A' ^ 10 is 'K', so the text is "ALKx".
    const QString expected = QString("A") + QChar('A' ^ 13) + QChar('A' ^ 10) + "x";
    EXPECT_EQ(DecipherText(cipher, "A"), expected);
    EXPECT_EQ(ComplementHex(QByteArray("\x00\xFF\x10", 3), 1), "FF00EF");
}

TEST(HiddenText, WrongKeyGivesAnotherTextNotAnError) {
    const QString cipher = EncipherText("secret text", kKey);
    EXPECT_NE(DecipherText(cipher, "another key"), "secret text");
    EXPECT_EQ(DecipherText(cipher), "secret text"); // the configured key is the default one
}

TEST(ShiftText, ShiftsGbkBytesLinearly) {
    EXPECT_EQ(ShiftText("abc", 0, 0), "abc");
    // Byte i moves by the second argument plus i times the third: here by 1, 2 and 3. Negating
    // both arguments undoes it.
    EXPECT_EQ(ShiftText("aaa", 1, 1), "bcd");
    EXPECT_EQ(ShiftText(ShiftText("hello", 3, 2), -3, -2), "hello");
    EXPECT_EQ(ShiftText(QString::fromUtf16(u"中"), 0, 0), QString::fromUtf16(u"中"));
}

} // namespace
