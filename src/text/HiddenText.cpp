/*
 * Enciphers text by XOR of its GBK bytes with a repeating key, then writes the result as
 * complemented hex digits; deciphering takes the same steps backwards. Both directions must use
 * the same key text and step through it alike. ShiftText is a separate, keyless shift of the
 * bytes.
 */
#include "text/HiddenText.h"

#include "base/Config.h"
#include "text/CodePages.h"

static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0; // not checked: anything else reads as a meaningless digit
}

// Direction 1 writes hex, any other value reads it. Byte 0x41 becomes 255 - 65 = 190, written
// "BE", and reads back as 0x41. An odd last digit is dropped.
QByteArray ComplementHex(const QByteArray& bytes, int direction) {
    QByteArray out;
    if (direction == 1) {
        static const char digits[] = "0123456789ABCDEF";
        out.reserve(bytes.size() * 2);
        for (char c : bytes) {
            const unsigned char v = 255 - static_cast<unsigned char>(c);
            out.append(digits[v >> 4]);
            out.append(digits[v & 15]);
        }
    } else {
        out.reserve(bytes.size() / 2);
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            out.append(char(255 - (16 * HexValue(bytes[i]) + HexValue(bytes[i + 1]))));
        }
    }
    return out;
}

QString EncipherText(const QString& plainText, const QString& keyText) {
    const QByteArray key = WideToGbk(keyText);
    const QByteArray in = WideToGbk(plainText);
    // An empty key would leave nothing to index and a remainder by zero below.
    if (key.isEmpty()) return plainText;
    QByteArray masked;
    masked.reserve(in.size() + 8);
    qsizetype k = 0;
    for (char p : in) {
        // Results 0, 13 and 10 are written as the key byte and a digit. The key byte is free to
        // mark this: a plain byte would have to be 0 to produce it, and WideToGbk cuts the text at
        // a zero.
        const char K = key[k];
        const char x = char(p ^ K);
        if (x == 0)
            masked.append(K).append('1');
        else if (x == 13)
            masked.append(K).append('2');
        else if (x == 10)
            masked.append(K).append('3');
        else
            masked.append(x);
        // One key step per plain byte, even when two bytes were written.
        k = (k + 1) % key.size();
    }
    return QString::fromLatin1(ComplementHex(masked, 1));
}

QString DecipherText(const QString& cipherText, const QString& keyText) {
    const QByteArray key = WideToGbk(keyText);
    const QByteArray in = WideToGbk(cipherText);
    if (key.isEmpty()) return cipherText;
    const QByteArray m = ComplementHex(in, 0);
    QByteArray out;
    out.reserve(m.size());
    qsizetype k = 0;
    for (qsizetype i = 0; i < m.size(); ++i) {
        const char K = key[k];
        // A byte equal to the key byte opens an escape. With key byte "A", the pair "A2" gives
        // 0x41 ^ 13 = 0x4C, "L"; the marker is consumed here, so the pair takes a single key step.
        if (m[i] != K) {
            out.append(char(m[i] ^ K));
        } else if (i + 1 < m.size()) {
            const char marker = m[++i];
            out.append(marker == '1' ? K : marker == '2' ? char(K ^ 13) : char(K ^ 10));
        } // an escape cut off at the end has no plain byte
        k = (k + 1) % key.size();
    }
    return BytesToWide(out, CP_GBK);
}

QString EncipherText(const QString& plainText) {
    return EncipherText(plainText, Config::CipherKeyText());
}

QString DecipherText(const QString& cipherText) {
    return DecipherText(cipherText, Config::CipherKeyText());
}

// Byte i moves by base + i * step, modulo 256: "AAA" with base 1 and step 2 becomes "BDF". The
// index counts GBK bytes, so a Chinese character takes two steps, and a byte shifted to 0 ends the
// result there.
QString ShiftText(const QString& text, int base, int step) {
    QByteArray bytes = WideToGbk(text);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] = char(static_cast<unsigned char>(bytes[i]) + base + int(i) * step);
    }
    return BytesToWide(bytes, CP_GBK);
}
