/*
 * Turns the gallery subtitle of an album page into plain text. The element's inner markup is cut
 * out first, then walked from tag to tag: text goes to the output, or to a buffer of its own while
 * a link is open, and the link's end decides whether that text or the unwrapped target is kept.
 * Addresses standing bare in the text are unwrapped after the walk, and line ends are made uniform
 * last.
 */
#include "download/StoreDescription.h"

#include "site/StoreAddress.h"
#include "text/HtmlScan.h"

#include <QRegularExpression>

namespace {

bool IsWordChar(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// The markup inside the element that starts at tag, up to its own end tag (same-named tags nested in it
// counted), or to the end of the page.
QString InnerHtml(const QString& html, const HtmlTag& tag) {
    const qsizetype n = html.size(), size = tag.name.size();
    // Starts at 1 for the element itself: in "<div>a<div>b</div>c</div>" depth goes 2, 1, 0 and
    // "a<div>b</div>c" is returned.
    int depth = 1;
    for (qsizetype lt = html.indexOf(u'<', tag.end); lt >= 0; lt = html.indexOf(u'<', lt + 1)) {
        const bool closing = lt + 1 < n && html[lt + 1] == u'/';
        const qsizetype at = lt + 1 + (closing ? 1 : 0);
        if (QStringView(html).mid(at, size).compare(tag.name, Qt::CaseInsensitive) != 0) continue;
        if (at + size < n && IsWordChar(html[at + size])) continue; // a longer name
        depth += closing ? -1 : 1;
        if (depth == 0) return html.mid(tag.end, lt - tag.end);
    }
    return html.mid(tag.end);
}

// Only a slash before the name closes: "</P>" gives "p" with closing true, "<br/>" gives "br" with
// closing false.
QString TagName(const QString& tag, bool& closing) {
    // "<", spaces, an optional "/", spaces, then the name's letters and digits.
    const auto skipSpaces = [&tag](qsizetype i) {
        while (i < tag.size() && (tag[i] == u' ' || (tag[i] >= u'\t' && tag[i] <= u'\r')))
            ++i;
        return i;
    };
    qsizetype i = skipSpaces(1);
    closing = i < tag.size() && tag[i] == u'/';
    if (closing) i = skipSpaces(i + 1);
    const qsizetype start = i;
    while (i < tag.size() && tag[i].unicode() < 128 && tag[i].isLetterOrNumber())
        ++i;
    if (i == start) closing = false; // no name: no tag to act on
    return tag.mid(start, i - start).toLower();
}

// Bare wrapped links in the text, each as its target.
QString UnwrapBareLinks(const QString& text) {
    // A match stops at white space, so a line break after the address stays in the text.
    static const QRegularExpression wrapped(QStringLiteral("https?://[^\\s\"'<>]+/external\\?[^\\s\"'<>]+"));
    QString out;
    qsizetype from = 0;
    for (auto it = wrapped.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(from, m.capturedStart() - from) + UnwrapExternalLink(m.captured());
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

} // namespace

QString StoreAlbumDescription(const QString& html) {
    HtmlTag subtitle;
    if (!FindTag(html, 0, QString(), {QStringLiteral("showalbumheader__gallerysubtitle")}, subtitle))
        return {};
    const QString inner = InnerHtml(html, subtitle);

    QString out, anchorText, anchorTarget;
    bool inAnchor = false;
    for (qsizetype i = 0; i < inner.size();) {
        const qsizetype lt = inner.indexOf(u'<', i);
        (inAnchor ? anchorText : out) += DecodeHtmlText(inner.mid(i, lt < 0 ? -1 : lt - i));
        if (lt < 0) break;
        const qsizetype gt = inner.indexOf(u'>', lt);
        // A "<" that is never closed ends the walk; the text before it is already kept.
        if (gt < 0) break;
        const QString tag = inner.mid(lt, gt - lt + 1);
        i = gt + 1;
        bool closing = false;
        const QString name = TagName(tag, closing);
        if (name == QLatin1String("br") || (closing && name == QLatin1String("p"))) {
            (inAnchor ? anchorText : out) += QStringLiteral("\r\n");
        } else if (name == QLatin1String("a") && !closing) {
            HtmlTag a;
            const QString href =
                FindTag(tag, 0, QStringLiteral("a"), {}, a) ? a.attribute(QStringLiteral("href")) : QString();
            const QString target = UnwrapExternalLink(href);
            // An address that unwrapping leaves unchanged gives an empty target, which keeps the
            // link's visible text.
            anchorTarget = target != href ? target : QString();
            anchorText.clear();
            inAnchor = true;
        } else if (name == QLatin1String("a") && inAnchor) {
            out += anchorTarget.isEmpty() ? anchorText : anchorTarget;
            inAnchor = false;
        }
    }
    // A link still open at the end of the markup would otherwise lose its buffered text.
    if (inAnchor) out += anchorTarget.isEmpty() ? anchorText : anchorTarget;

    out = UnwrapBareLinks(out);
    // Every line ends in CR LF, as in the classic album's description file.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Works only once every line end is a lone LF; a CR LF still there would become CR CR LF.
    out.replace(u'\n', QStringLiteral("\r\n"));
    return out.trimmed();
}
