/*
 * Cuts the owner and the albums out of page markup by searching for fixed markers, without
 * building a document tree. Extractions consume the text they work on, so their order matters and
 * the functions take their own copy of the page or box. A list page is split at the separator and
 * each box becomes one record, while a single album's page fills the caller's record.
 */
#include "listing/ClassicListPage.h"

#include "base/Config.h"
#include "base/Utf16.h"
#include "settings/IniReader.h"
#include "text/CleanFileName.h"
#include "text/TextScan.h"

namespace {

// A text taken from the markup, its entities decoded now that the markup has been read.
QString Decoded(QString text) {
    // Decoded before the cut, an encoded quote inside an attribute would become a real one and end
    // the value too early.
    DecodeHtmlEntities(text);
    return text;
}

int32_t Count(const QString& text) {
    return static_cast<int32_t>(UnsignedDecimal(text));
}

AlbumRecord AlbumBox(QString box, const QString& address) {
    AlbumRecord r;
    r.address =
        Decoded(ExtractBetween(box, QStringLiteral("href=\""), QStringLiteral("\""), EXTRACT_CONSUME));
    r.coverAddress =
        Decoded(ExtractBetween(box, QStringLiteral("src_data=\""), QStringLiteral("\""), EXTRACT_CONSUME));
    if (r.coverAddress.isEmpty())
        r.coverAddress =
            Decoded(ExtractBetween(box, QStringLiteral("src=\""), QStringLiteral("\""), EXTRACT_CONSUME));
    r.name = Decoded(ExtractBetween(box, QStringLiteral("alt=\""), QStringLiteral("\""), EXTRACT_CONSUME));
    r.pictureCount =
        Count(ExtractBetween(box, QStringLiteral("<b>"), QStringLiteral("</b>"), EXTRACT_CONSUME));
    // A count of 0 from the first form, be it absent or really 0, leads to a try with the second.
    if (r.pictureCount == 0)
        r.pictureCount = Count(
            ExtractBetween(box, QStringLiteral("<strong>"), QStringLiteral("</strong>"), EXTRACT_CONSUME));
    if (r.coverAddress.indexOf(QLatin1String("default_set_photo.gif")) > 0) r.flags |= ALBUM_ENCRYPTED;
    // A link without its host gets one chosen by the list's address: the alternative host when its
    // stem occurs there, else the main host.
    if (!r.address.contains(QLatin1String("http://"))) {
        const bool altHost = address.indexOf(Config::SiteAltStem()) > 0;
        r.address.prepend(QStringLiteral("http://") +
                          (altHost ? Config::SiteAltHost() : Config::SiteMainHost()));
    }
    return r;
}

} // namespace

ClassicListPage ParseClassicListPage(QString page, bool firstPage, QString& separator,
                                     const QString& address) {
    ClassicListPage out;
    // Looked up in the whole page, before the title extraction below consumes part of it.
    out.lastPage = page.indexOf(U(u"nextprev\">下一页")) > 0;
    if (firstPage) {
        out.ownerDir =
            Decoded(ExtractBetween(page, QStringLiteral("<title>"), U(u"的相册"), EXTRACT_CONSUME));
        // The switch also happens when page 1 has neither form; the split then finds nothing and
        // the listing ends.
        if (CountMarker(page, QStringLiteral("class=\"set-case\">")) < 1)
            separator = QStringLiteral("class=\"SetCase");
    }
    QStringList boxes;
    out.hasSeparator = SplitByMarker(page, separator, boxes) > 0;
    // Piece 0 is the text before the first box, so two separators give three pieces and two
    // albums.
    for (qsizetype i = 1; i < boxes.size(); ++i)
        out.albums.push_back(AlbumBox(boxes[i], address));
    return out;
}

bool ParseSingleAlbumPage(QString page, const QString& address, QString& ownerDir, AlbumRecord& r) {
    ownerDir = ExtractBetween(page, QStringLiteral("<title>"), U(u"的相册"), EXTRACT_CONSUME);
    // Both skips come before the decoding, so a "-" or "_" written as an entity is not taken for a
    // mark.
    SkipToMarker(ownerDir, QStringLiteral("-"), true);
    SkipToMarker(ownerDir, QStringLiteral("_"), true);
    DecodeHtmlEntities(ownerDir);
    r.name = ExtractBetween(page, QStringLiteral("class=\"albumOwner\">"), QStringLiteral("</span>"),
                            EXTRACT_CONSUME);
    if (r.name.isEmpty())
        r.name = ExtractBetween(page, U(u"的相册</a> /"), QStringLiteral("</"), EXTRACT_CONSUME);
    DecodeHtmlEntities(r.name);
    // Measured after decoding, so "&amp;" counts as one character; exactly 300 still passes. The
    // owner is already filled in when this returns false.
    if (r.name.size() > 300) return false;
    r.pictureCount = Count(ExtractBetween(page, QStringLiteral("("), U(u"张"), EXTRACT_CONSUME));
    r.address = address;
    return true;
}
