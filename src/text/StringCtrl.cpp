/*
 * Cuts page text apart at literal markers, converts between QString and code-page bytes, and tests
 * bytes for UTF-8. ExtractBetween, SkipToMarker and CutAtMarker can shorten the caller's string,
 * which lets a parser eat its way through a page; when the marker they look for first is missing,
 * they leave it untouched. IsUtf8Text just gives a verdict: the caller still picks the code page
 * for BytesToWide.
 */
#include "text/StringCtrl.h"

#include "core/DebugLog.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

// With "a[b]c" and the markers "[" and "]" the result is "b". EXTRACT_CONSUME leaves "b]c": the
// text is cut after the start marker, not after the end marker. EXTRACT_TO_END matters when the
// end marker is missing, and then gives the whole rest instead of an empty string.
QString ExtractBetween(QString& text, const QString& start, const QString& end, unsigned flags) {
    QString result;
    const qsizetype at = text.indexOf(start);
    if (at < 0) return result;
    QString rest = text.mid(at + start.size());
    if (flags & EXTRACT_TO_END) result = rest;
    const qsizetype p = rest.indexOf(end);
    if (p >= 0) result = rest.left(p);
    if (flags & EXTRACT_CONSUME) text = std::move(rest);
    return result;
}

// The returned position refers to the text before the removal: skipping past "#" in "ab#cd"
// returns 2 and leaves "cd".
qsizetype SkipToMarker(QString& text, const QString& marker, bool skipPast) {
    const qsizetype p = text.indexOf(marker);
    if (p < 0) return -1;
    text.remove(0, skipPast ? p + marker.size() : p);
    return p;
}

qsizetype CutAtMarker(QString& text, const QString& marker) {
    const qsizetype p = text.indexOf(marker);
    if (p < 0) return -1;
    text.truncate(p);
    return p;
}

qsizetype CountMarker(const QString& text, const QString& marker) {
    // An empty marker would match everywhere without advancing; counting it as absent terminates.
    if (marker.isEmpty()) return 0;
    qsizetype count = 0;
    for (qsizetype p = text.indexOf(marker); p >= 0; p = text.indexOf(marker, p + marker.size()))
        ++count;
    return count;
}

// Returns the number of markers, one less than the pieces: "a|b|" gives 2 and the pieces "a", "b"
// and "". Without a marker pieces stays empty; the text is not handed back as a single piece.
qsizetype SplitByMarker(const QString& text, const QString& marker, QStringList& pieces) {
    pieces.clear();
    const qsizetype k = CountMarker(text, marker);
    if (k == 0) return 0;
    qsizetype from = 0;
    for (qsizetype p = text.indexOf(marker); p >= 0; p = text.indexOf(marker, from)) {
        pieces.append(text.mid(from, p - from));
        from = p + marker.size();
    }
    pieces.append(text.mid(from));
    return k;
}

void ReplaceByLists(QString& target, const QString& fromList, const QString& toList) {
    const QChar sep(u'|');
    // Lists of unequal length cannot be paired, so both are taken as one literal text, bars
    // included.
    if (fromList.count(sep) != toList.count(sep)) {
        if (!fromList.isEmpty()) target.replace(fromList, toList);
        return;
    }
    const QStringList from = fromList.split(sep);
    const QStringList to = toList.split(sep);
    for (qsizetype i = 0; i < from.size(); ++i) {
        if (!from[i].isEmpty()) target.replace(from[i], to[i]);
    }
}

void DecodeHtmlEntities(QString& text) {
    static const struct {
        const char16_t* entity;
        const char16_t* plain;
    } table[] = {
        {u"&quot;", u"\""}, {u"&amp;", u"&"},         {u"&lt;", u"<"},  {u"&gt;", u">"},
        {u"&nbsp;", u" "},  {u"&hellip;", u"\u2026"}, {u"&#39;", u"'"},
    };
    for (const auto& row : table) {
        text.replace(QString::fromUtf16(row.entity), QString::fromUtf16(row.plain));
    }
    qCDebug(lcText) << "entities decoded";
}

QByteArray WideToGbk(const QString& text) {
    // ICU's GBK converter writes "?" for what GBK cannot hold, as the code page's default character does.
    QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
    QByteArray out = enc.encode(text);
    // The bytes end before the first NUL, as a C string would; BytesToWide cuts its result the
    // same way.
    const qsizetype zero = out.indexOf('\0');
    if (zero >= 0) out.truncate(zero);
    return out;
}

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
        QStringDecoder dec(name, QStringConverter::Flag::Stateless);
        // A codec the Qt build does not provide gives an empty string, just like an unknown code
        // page.
        if (!dec.isValid()) return {};
        out = dec.decode(QByteArrayView(bytes, count));
    }
    const qsizetype zero = out.indexOf(QChar(u'\0'));
    if (zero >= 0) out.truncate(zero);
    return out;
}

// Returns 1 only for well-formed sequences with at least one byte above 0x7F; plain ASCII gives 0,
// as it reads the same either way.
int IsUtf8Text(const char* bytes, int64_t count) {
    if (!bytes || count <= 0) return 0;
    bool highSeen = false;
    int expected = 0;
    for (int64_t i = 0; i < count; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b & 0x80) highSeen = true;
        if (expected == 0) {
            if (b < 0x80) continue;
            // The lead byte sets how many continuation bytes must follow: E4 BD A0 sets 2, then
            // counts down to 0. The tests run from the highest range down, so each needs just a
            // lower bound.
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
    // A sequence cut off at the end of the buffer leaves expected above 0 and fails.
    return (expected == 0 && highSeen) ? 1 : 0;
}

QString RandomFractionText() {
    // srand/rand share one global state; keep two threads from interleaving seed and draw.
    static std::mutex lock;
    int r;
    {
        std::lock_guard guard(lock);
        // The seed is the time in whole seconds, so calls within the same second return the same
        // text.
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        r = std::rand() % 32768;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0.16f\n", r / 32767.0);
    qCDebug(lcText) << "random fraction drawn";
    return QString::fromLatin1(buf);
}
