/*
 * Writes an album's pictures as plain address lines or as aria2 entries, each list built whole in
 * memory before one atomic write whose success is returned.
 */
#include "download/DownloadLists.h"

#include "base/AtomicFile.h"
#include "text/CodePages.h"

#include <QByteArrayList>
#include <QStringList>

bool WritePictureListFile(const std::vector<Picture>& pictures, const QString& path) {
    QByteArray bytes;
    for (const Picture& p : pictures)
        bytes += WideToGbk(HistoryAddressOf(p)) + "\r\n";
    return WriteFileAtomically(path, bytes, 0666, true);
}

namespace {

// A page could put a line break into an address; in this file that would be an option of its own.
QByteArray OneLine(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c.category() != QChar::Other_Control) out += c;
    return out.trimmed().toUtf8();
}

} // namespace

bool WriteAria2InputFile(const std::vector<Picture>& pictures, const QString& path) {
    QByteArray bytes;
    const QString referer = QStringLiteral("Referer:");
    for (const Picture& p : pictures) {
        QByteArrayList uris;
        for (const QString& a : {p.address, p.fallback})
            if (!a.isEmpty()) uris.append(OneLine(a));
        // OneLine has already removed control characters, tabs included, so a tab in this line can
        // only separate two addresses.
        bytes += uris.join('\t') + '\n';
        for (const QString& header : p.headers.split(QStringLiteral("\r\n")))
            if (header.startsWith(referer, Qt::CaseInsensitive)) {
                // Cutting off the header name leaves the space after the colon, which OneLine
                // trims.
                bytes += "  referer=" + OneLine(header.mid(referer.size())) + '\n';
                break;
            }
        // The leading spaces tie the option to the address line above it.
        bytes += "  out=" + OneLine(p.fileName) + '\n';
    }
    return WriteFileAtomically(path, bytes, 0666, true);
}
