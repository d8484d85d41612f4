/*
 * Finds start tags in raw page text by scanning forward, without building a tree. FindTag goes
 * from "<" to "<", steps over comments and script or style bodies, and has ReadTag fill an HtmlTag
 * whose values pass through DecodeHtmlText. TextAfter needs the same html string, since a tag's
 * begin and end are offsets into it. No scan position is kept between calls: a caller walks a page
 * by passing the last tag's end as the next from.
 */
#include "text/HtmlScan.h"

#include <QStringList>

namespace {

const QHash<QString, QString>& NamedEntities() {
    static const QHash<QString, QString> table = {
        {QStringLiteral("amp"), QStringLiteral("&")},       {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},      {QStringLiteral("nbsp"), QString(QChar(0xA0))},
        {QStringLiteral("hellip"), QString(QChar(0x2026))},
    };
    return table;
}

bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Where the raw-text element that starts at pos ends (past its closing tag), or the text's end.
qsizetype SkipRawText(const QString& html, qsizetype pos, const QString& name) {
    // Only "</" plus the name, in any letter case, ends the element, so a "<div" inside a script
    // string is not taken for a tag.
    const qsizetype close = html.indexOf(QStringLiteral("</") + name, pos, Qt::CaseInsensitive);
    if (close < 0) return html.size();
    const qsizetype gt = html.indexOf(u'>', close);
    return gt < 0 ? html.size() : gt + 1;
}

// Reads the start tag at lt ("<" followed by a letter). Returns false for a tag without its ">".
bool ReadTag(const QString& html, qsizetype lt, HtmlTag& tag) {
    const qsizetype n = html.size();
    qsizetype i = lt + 1;
    const qsizetype nameStart = i;
    while (i < n && !IsSpace(html[i]) && html[i] != u'>' && html[i] != u'/')
        ++i;
    tag = HtmlTag();
    tag.begin = lt;
    tag.name = html.mid(nameStart, i - nameStart).toLower();
    // Each round reads one attribute or ends the tag. A stray "=" gives an empty name but is still
    // stepped over, so the loop moves on.
    for (;;) {
        while (i < n && (IsSpace(html[i]) || html[i] == u'/'))
            ++i;
        if (i >= n) return false;
        if (html[i] == u'>') {
            tag.end = i + 1;
            return true;
        }
        const qsizetype attrStart = i;
        while (i < n && !IsSpace(html[i]) && html[i] != u'=' && html[i] != u'>')
            ++i;
        const QString attr = html.mid(attrStart, i - attrStart).toLower();
        while (i < n && IsSpace(html[i]))
            ++i;
        QString value;
        if (i < n && html[i] == u'=') {
            ++i;
            while (i < n && IsSpace(html[i]))
                ++i;
            // A quoted value may hold ">" and spaces, so just the same quote ends it. An unquoted
            // one, as in href=/a/b, keeps its slashes.
            if (i < n && (html[i] == u'"' || html[i] == u'\'')) {
                const QChar quote = html[i];
                const qsizetype close = html.indexOf(quote, i + 1);
                if (close < 0) return false;
                value = html.mid(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !IsSpace(html[i]) && html[i] != u'>')
                    ++i;
                value = html.mid(valueStart, i - valueStart);
            }
        }
        // The first of several attributes with one name wins; insert alone would let the last
        // replace it.
        if (!attr.isEmpty() && !tag.attributes.contains(attr))
            tag.attributes.insert(attr, DecodeHtmlText(value));
    }
}

} // namespace

bool HtmlTag::hasClass(const QString& token) const {
    // simplified() turns tabs, line breaks and runs of spaces into single spaces, so whole tokens
    // are compared: "item" does not match "item-big".
    return attribute(QStringLiteral("class")).simplified().split(u' ').contains(token);
}

QString DecodeHtmlText(const QString& text) {
    if (!text.contains(u'&')) return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        const qsizetype semi = text.indexOf(u';', i + 1);
        // At most 11 characters may stand between "&" and ";". With a farther semicolon the "&" is
        // plain text.
        if (semi < 0 || semi - i > 12) {
            out += text[i];
            continue;
        }
        const QString ref = text.mid(i + 1, semi - i - 1);
        bool ok = false;
        char32_t code = 0;
        if (ref.startsWith(u'#')) {
            const bool hex = ref.size() > 1 && (ref[1] == u'x' || ref[1] == u'X');
            // "&#x41;" gives the ref "#x41"; its "41" read in base 16 is 65, the letter A.
            code = ref.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // Zero, surrogates and values beyond Unicode's range are refused, so such a reference
            // stays as written.
            ok = ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
            if (ok) out += QString::fromUcs4(&code, 1);
        } else if (NamedEntities().contains(ref)) {
            ok = true;
            out += NamedEntities().value(ref);
        }
        if (!ok) {
            out += text[i];
            continue;
        }
        // The loop's own increment then passes the ";". Decoded output is not scanned again:
        // "&amp;lt;" becomes "&lt;" and stays so.
        i = semi;
    }
    return out;
}

bool FindTag(const QString& html, qsizetype from, const QString& name, const QStringList& classTokens,
             HtmlTag& tag) {
    const qsizetype n = html.size();
    qsizetype i = std::max<qsizetype>(from, 0);
    while (i < n) {
        const qsizetype lt = html.indexOf(u'<', i);
        if (lt < 0 || lt + 1 >= n) return false;
        if (html.mid(lt, 4) == QLatin1String("<!--")) {
            const qsizetype close = html.indexOf(QLatin1String("-->"), lt + 4);
            if (close < 0) return false;
            i = close + 3;
            continue;
        }
        if (!html[lt + 1].isLetter()) {
            i = lt + 1;
            continue;
        }
        // Every start tag tried overwrites tag, so after a false result it may hold one that did
        // not match.
        if (!ReadTag(html, lt, tag)) return false;
        i = tag.end;
        if (tag.name == QLatin1String("script") || tag.name == QLatin1String("style")) {
            i = SkipRawText(html, i, tag.name);
            if (!name.isEmpty() && tag.name != name) continue;
        }
        if (!name.isEmpty() && tag.name != name) continue;
        bool all = true;
        for (const QString& token : classTokens)
            all = all && tag.hasClass(token);
        if (all) return true;
    }
    return false;
}

QString TextAfter(const QString& html, const HtmlTag& tag) {
    // Any tag ends the text, a child's too: "<b>12<i>3</i></b>" gives "12" for the b tag. Trimming
    // comes after decoding, so a leading or trailing "&nbsp;" goes as well.
    qsizetype close = html.indexOf(u'<', tag.end);
    if (close < 0) close = html.size();
    return DecodeHtmlText(html.mid(tag.end, close - tag.end)).trimmed();
}
