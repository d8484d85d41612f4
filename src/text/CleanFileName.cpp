#include "text/CleanFileName.h"

#include "text/TextScan.h"

#include <QDateTime>

static constexpr int kNameBytes = 255;

static void TrimSpace(QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].isSpace())
        ++b;
    while (e > b && text[e - 1].isSpace())
        --e;
    if (b > 0 || e < text.size()) text = text.mid(b, e - b);
}

QString FitNameBytes(const QString& stem, const QString& tail) {
    const qsizetype budget = kNameBytes - tail.toUtf8().size();
    if (stem.toUtf8().size() <= budget) return stem;
    qsizetype bytes = 0, i = 0;
    while (i < stem.size()) {
        const qsizetype len = (stem[i].isHighSurrogate() && i + 1 < stem.size()) ? 2 : 1;
        const qsizetype add = QStringView(stem).mid(i, len).toUtf8().size();
        if (bytes + add > budget) break;
        bytes += add;
        i += len;
    }
    return stem.left(i);
}

QString TimeStampName() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
}

void CleanFileName(QString& text, bool fallback) {
    DecodeHtmlEntities(text);
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    TrimSpace(text);

    // Checked before the removals below, so "..." survives as "。。。".
    bool dotsOnly = true;
    for (QChar c : std::as_const(text)) {
        if (c != u'.') {
            dotsOnly = false;
            break;
        }
    }
    if (dotsOnly) text.replace(QChar(u'.'), QChar(0x3002));

    static const char16_t removed[] = u"\r\n\\/:*?\"<>|";
    text.removeIf([](QChar c) {
        if (c.isNull()) return true; // no file system takes it, and it would cut the name short
        for (const char16_t* r = removed; *r; ++r)
            if (c == *r) return true;
        return false;
    });
    text.replace(QChar(u'\t'), QChar(u'_'));
    // Every other control character (BEL, ESC, DEL, C1): a page must not reach a terminal or a file
    // browser with escape sequences through a name.
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });

    // Dots, then white space, at both ends; again while a trim uncovers more dots, so that no name is
    // "." or "..", or hidden behind a leading dot (". .x" would otherwise end as ".x").
    for (;;) {
        qsizetype e = text.size();
        while (e > 0 && text[e - 1] == u'.')
            --e;
        text.truncate(e);
        qsizetype b = 0;
        while (b < text.size() && text[b] == u'.')
            ++b;
        text.remove(0, b);
        TrimSpace(text);
        if (!text.startsWith(u'.') && !text.endsWith(u'.')) break;
    }

    if (fallback && (text.isEmpty() || text.size() >= 1000)) text = TimeStampName();
}
