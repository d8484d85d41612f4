/*
 * Converts between UTF-16 text and the byte encodings pages use, and judges whether bytes have the
 * form of UTF-8. Conversions in both directions end the result at the first zero character, as a C
 * string would.
 */
#include "text/CodePages.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray WideToGbk(const QString& text) {
    // ICU's GBK converter writes "?" for what GBK cannot hold, as the code page's default character does.
    QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
    QByteArray out = enc.encode(text);
    const qsizetype zero = out.indexOf('\0');
    if (zero >= 0) out.truncate(zero);
    return out;
}

// Null for a code page not listed here, which BytesToWide answers with empty text.
static const char* CodecName(unsigned codePage) {
    switch (codePage) {
    case CP_SYSTEM_ANSI:
    case CP_GBK:
        return "GBK";
    case CP_UTF8:
        return "UTF-8";
    case CP_EUCKR:
        return "EUC-KR";
    case CP_BIG5:
        return "Big5";
    default:
        return nullptr;
    }
}

QString BytesToWide(const char* bytes, qsizetype count, unsigned codePage) {
    const char* name = CodecName(codePage);
    if (!name || !bytes || count <= 0) return {};
    QString out;
    if (codePage == CP_UTF8) {
        out = QString::fromUtf8(bytes, count);
    } else {
        // These encodings depend on ICU support in the Qt build, hence the validity check.
        // Stateless means a character cut off at the end is not carried into the next call.
        QStringDecoder dec(name, QStringConverter::Flag::Stateless);
        if (!dec.isValid()) return {};
        out = dec.decode(QByteArrayView(bytes, count));
    }
    const qsizetype zero = out.indexOf(QChar(u'\0'));
    if (zero >= 0) out.truncate(zero);
    return out;
}

// Follows lead bytes and the continuation bytes they call for: E4 B8 AD sets expected to 2, then
// counts it down to 0, giving 1. Plain ASCII gives 0 because no high byte was seen, and so does
// text that ends inside a sequence. The form alone is tested, not the code point.
int IsUtf8Text(const char* bytes, int64_t count) {
    if (!bytes || count <= 0) return 0;
    bool highSeen = false;
    int expected = 0;
    for (int64_t i = 0; i < count; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b & 0x80) highSeen = true;
        if (expected == 0) {
            if (b < 0x80) continue;
            if (b == 0xFC || b == 0xFD)
                expected = 5;
            else if (b >= 0xF8)
                expected = 4;
            else if (b >= 0xF0)
                expected = 3;
            else if (b >= 0xE0)
                expected = 2;
            else if (b >= 0xC0)
                expected = 1;
            else
                return 0;
        } else {
            if (b < 0x80 || b > 0xBF) return 0;
            --expected;
        }
    }
    return (expected == 0 && highSeen) ? 1 : 0;
}
