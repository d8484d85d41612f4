/*
 * Takes page text apart at literal markers, swaps listed texts and decodes a few entities, mostly
 * by editing the caller's string in place. Searches are case-sensitive and start at the front of
 * the string, so a parser that has to move on must first drop what it has read, with
 * EXTRACT_CONSUME or SkipToMarker.
 */
#include "text/TextScan.h"

#include "base/DebugLog.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

QString ExtractBetween(QString& text, const QString& start, const QString& end, unsigned flags) {
    QString result;
    const qsizetype at = text.indexOf(start);
    if (at < 0) return result;
    QString rest = text.mid(at + start.size());
    if (flags & EXTRACT_TO_END) result = rest;
    const qsizetype p = rest.indexOf(end);
    if (p >= 0) result = rest.left(p);
    // The text changes only once the start marker is found, but then even if the end marker is
    // missing.
    if (flags & EXTRACT_CONSUME) text = std::move(rest);
    return result;
}

qsizetype SkipToMarker(QString& text, const QString& marker, bool skipPast) {
    const qsizetype p = text.indexOf(marker);
    if (p < 0) return -1;
    text.remove(0, skipPast ? p + marker.size() : p);
    return p;
}

qsizetype CutAtMarker(QString& text, const QString& marker) {
    const qsizetype p = text.indexOf(marker);
    if (p < 0) return -1;
    // The returned position is also the new length; 0 means the marker stood at the very front,
    // and -1 that there was none.
    text.truncate(p);
    return p;
}

qsizetype CountMarker(const QString& text, const QString& marker) {
    // An empty marker would match everywhere without advancing; counting it as absent terminates.
    if (marker.isEmpty()) return 0;
    qsizetype count = 0;
    // Matches do not overlap: "aa" counts once in "aaa".
    for (qsizetype p = text.indexOf(marker); p >= 0; p = text.indexOf(marker, p + marker.size()))
        ++count;
    return count;
}

qsizetype SplitByMarker(const QString& text, const QString& marker, QStringList& pieces) {
    pieces.clear();
    const qsizetype k = CountMarker(text, marker);
    // This also covers an empty marker, which would keep the loop below from advancing.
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
    if (fromList.count(sep) != toList.count(sep)) {
        if (!fromList.isEmpty()) target.replace(fromList, toList);
        return;
    }
    const QStringList from = fromList.split(sep);
    const QStringList to = toList.split(sep);
    // Pairs run in order on the same text, so a later one sees earlier results: "a|b" to "b|c"
    // turns "a" into "c". An empty entry is skipped, since replacing an empty string would insert
    // text between all characters.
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
    // A non-breaking space becomes an ordinary one here; references outside the table stay as they
    // are.
    for (const auto& row : table) {
        text.replace(QString::fromUtf16(row.entity), QString::fromUtf16(row.plain));
    }
    qCDebug(lcText) << "entities decoded";
}

QString RandomFractionText() {
    // srand/rand share one global state; keep two threads from interleaving seed and draw.
    static std::mutex lock;
    int r;
    {
        std::lock_guard guard(lock);
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        // The remainder keeps r within 0 to 32767 whatever RAND_MAX is, so the fraction runs from
        // 0 to 1 inclusive.
        r = std::rand() % 32768;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0.16f\n", r / 32767.0);
    qCDebug(lcText) << "random fraction drawn";
    return QString::fromLatin1(buf);
}
