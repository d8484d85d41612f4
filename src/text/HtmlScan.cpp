#include "text/HtmlScan.h"

#include <QStringList>

#include <vector>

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

// Where an attribute's name and value stand in the page.
struct AttributeSpan {
    qsizetype nameAt, nameSize, valueAt, valueSize;
};

// Scans the start tag at lt ("<" followed by a letter): where its name stands, where it ends and where its
// attributes stand, nothing copied. Returns false for a tag without its ">".
bool ScanTag(const QString& html, qsizetype lt, qsizetype& nameSize, qsizetype& end,
             std::vector<AttributeSpan>& attributes) {
    attributes.clear();
    const qsizetype n = html.size();
    qsizetype i = lt + 1;
    while (i < n && !IsSpace(html[i]) && html[i] != u'>' && html[i] != u'/')
        ++i;
    nameSize = i - (lt + 1);
    for (;;) {
        while (i < n && (IsSpace(html[i]) || html[i] == u'/'))
            ++i;
        if (i >= n) return false;
        if (html[i] == u'>') {
            end = i + 1;
            return true;
        }
        AttributeSpan a{i, 0, 0, 0};
        while (i < n && !IsSpace(html[i]) && html[i] != u'=' && html[i] != u'>')
            ++i;
        a.nameSize = i - a.nameAt;
        while (i < n && IsSpace(html[i]))
            ++i;
        a.valueAt = i;
        if (i < n && html[i] == u'=') {
            ++i;
            while (i < n && IsSpace(html[i]))
                ++i;
            if (i < n && (html[i] == u'"' || html[i] == u'\'')) {
                const QChar quote = html[i];
                const qsizetype close = html.indexOf(quote, i + 1);
                if (close < 0) return false;
                a.valueAt = i + 1;
                a.valueSize = close - i - 1;
                i = close + 1;
            } else {
                a.valueAt = i;
                while (i < n && !IsSpace(html[i]) && html[i] != u'>')
                    ++i;
                a.valueSize = i - a.valueAt;
            }
        }
        attributes.push_back(a);
    }
}

QStringView Span(const QString& html, qsizetype at, qsizetype size) {
    return QStringView(html).mid(at, size);
}

// The scanned start tag at lt, read whole: its name and its attributes, decoded (the first of a name counts).
void ReadTag(const QString& html, qsizetype lt, qsizetype nameSize, qsizetype end,
             const std::vector<AttributeSpan>& spans, HtmlTag& tag) {
    tag = HtmlTag();
    tag.begin = lt;
    tag.end = end;
    tag.name = Span(html, lt + 1, nameSize).toString().toLower();
    for (const AttributeSpan& a : spans) {
        const QString attr = Span(html, a.nameAt, a.nameSize).toString().toLower();
        if (!attr.isEmpty() && !tag.attributes.contains(attr))
            tag.attributes.insert(attr, DecodeHtmlText(Span(html, a.valueAt, a.valueSize).toString()));
    }
}

// Whether the class value (its tokens apart at white space) holds the token.
bool ClassHolds(QStringView classValue, const QString& token) {
    const qsizetype n = classValue.size();
    for (qsizetype i = 0; i < n;) {
        while (i < n && classValue[i].isSpace())
            ++i;
        qsizetype j = i;
        while (j < n && !classValue[j].isSpace())
            ++j;
        if (j > i && classValue.mid(i, j - i) == token) return true;
        i = j;
    }
    return false;
}

// Whether the scanned tag's class (its first class attribute, decoded) holds every token.
bool ClassHoldsAll(const QString& html, const std::vector<AttributeSpan>& spans, const QStringList& tokens) {
    if (tokens.isEmpty()) return true;
    for (const AttributeSpan& a : spans) {
        if (Span(html, a.nameAt, a.nameSize).compare(QLatin1String("class"), Qt::CaseInsensitive) != 0)
            continue;
        const QStringView raw = Span(html, a.valueAt, a.valueSize);
        QString decoded;
        if (raw.contains(u'&')) decoded = DecodeHtmlText(raw.toString());
        const QStringView value = raw.contains(u'&') ? QStringView(decoded) : raw;
        for (const QString& token : tokens)
            if (!ClassHolds(value, token)) return false;
        return true;
    }
    return false;
}

} // namespace

bool HtmlTag::hasClass(const QString& token) const {
    return ClassHolds(attribute(QStringLiteral("class")), token);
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
    // Only the tag that matches is read whole: a page's other tags are scanned in place.
    thread_local std::vector<AttributeSpan> spans;
    const qsizetype n = html.size();
    qsizetype i = std::max<qsizetype>(from, 0);
    while (i < n) {
        const qsizetype lt = html.indexOf(u'<', i);
        if (lt < 0 || lt + 1 >= n) return false;
        if (QStringView(html).mid(lt, 4) == QLatin1String("<!--")) {
            const qsizetype close = html.indexOf(QLatin1String("-->"), lt + 4);
            if (close < 0) return false;
            i = close + 3;
            continue;
        }
        if (!html[lt + 1].isLetter()) {
            i = lt + 1;
            continue;
        }
        qsizetype nameSize = 0, end = 0;
        if (!ScanTag(html, lt, nameSize, end, spans)) return false;
        i = end;
        const QStringView tagName = Span(html, lt + 1, nameSize);
        if (tagName.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0 ||
            tagName.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
            i = SkipRawText(html, i, tagName.toString().toLower());
        if (!name.isEmpty() && tagName.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (!ClassHoldsAll(html, spans, classTokens)) continue;
        ReadTag(html, lt, nameSize, end, spans, tag);
        return true;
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
