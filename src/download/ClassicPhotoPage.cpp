/*
 * Cuts a classic detail page into its photos by plain text markers, builds the address of a
 * photo's original page and picks the picture's address out of that page. Values are cut from the
 * raw text and decoded afterwards, so an escaped quote cannot end one early.
 */
#include "download/ClassicPhotoPage.h"

#include "base/Utf16.h"
#include "text/TextScan.h"

#include <QStringList>

ClassicPhotoPage ParseClassicPhotoPage(QString text, bool firstPage) {
    ClassicPhotoPage page;
    page.passwordForm = text.indexOf(U(u"album_password\">访问密码")) > 0;
    if (firstPage) {
        page.description =
            ExtractBetween(text, U(u"adescription\">"), QStringLiteral("</"), EXTRACT_CONSUME).trimmed();
        page.description.replace(QStringLiteral("<br />"), QStringLiteral("\r\n"));
        // Decoded only now: an escaped tag in the text is text, not a line break or the end of the text.
        DecodeHtmlEntities(page.description);
    }
    QStringList pieces;
    page.hasPhotos = SplitByMarker(text, QStringLiteral("photos['"), pieces) > 0;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString photo = pieces[i];
        ClassicPhoto e;
        e.id = photo;
        // A piece beginning with 12'] leaves the id 12; without a closing quote the id is emptied,
        // not left holding the rest of the piece.
        if (CutAtMarker(e.id, QStringLiteral("'")) < 0) e.id.clear();
        e.nameText = ExtractBetween(photo, QStringLiteral("title:'"), QStringLiteral("'"), EXTRACT_CONSUME);
        // With both title and description empty the name stays empty, and the album's name is used
        // by the caller.
        if (e.nameText.isEmpty())
            e.nameText =
                ExtractBetween(photo, QStringLiteral("description:'"), QStringLiteral("'"), EXTRACT_CONSUME);
        e.small = ExtractBetween(photo, QStringLiteral("src=\""), QStringLiteral("\""), EXTRACT_CONSUME);
        DecodeHtmlEntities(e.nameText);
        DecodeHtmlEntities(e.small);
        page.photos.push_back(e);
    }
    return page;
}

QString OriginalPageAddress(const QString& photoBase, const QString& photoId) {
    return QStringLiteral("%1%2/zoom/original/").arg(photoBase, photoId);
}

QString OriginalPictureAddress(QString originalPage, const QString& small) {
    QString candidate =
        ExtractBetween(originalPage, QStringLiteral("<img src=\""), QStringLiteral("\""), EXTRACT_CONSUME);
    DecodeHtmlEntities(candidate);
    // A missing or relative address has no http in it and gives way to the small picture.
    return candidate.contains(QLatin1String("http")) ? candidate : small;
}
