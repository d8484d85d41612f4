/*
 * Runs the store list and album parsers over one text with fixed page addresses, then hands each
 * item found to the address, name and extension helpers, trapping on an empty album id.
 */
#include "FuzzInput.h"
#include "download/StoreAlbumPage.h"
#include "listing/StoreListPage.h"
#include "text/HtmlScan.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList t = FuzzTexts(data, size, 1);
    const StoreListPage list =
        ParseStoreListPage(t[0], QStringLiteral("https://s.x.yupoo.com/albums?page=1"));
    for (const AlbumRecord& r : list.albums)
        FUZZ_CHECK(!r.albumId.isEmpty());
    const StoreAlbumPage album =
        ParseStoreAlbumPage(t[0], QStringLiteral("https://s.x.yupoo.com/albums/1?uid=1"));
    for (const StoreItem& item : album.items) {
        // A leading // means the scheme is still missing, and such an address could not be fetched
        // as it stands.
        FUZZ_CHECK(!item.address.startsWith(QLatin1String("//")));
        BigPictureAddress(item.address);
        StoreNameText(item.alt, QStringLiteral("a"));
        FUZZ_CHECK(StorePictureExtension(item.address).startsWith(u'.'));
    }
    // The description file's lines all end in CR LF: no lone line feed or carriage return.
    FUZZ_CHECK(!album.description.contains(QRegularExpression(QStringLiteral("\r(?!\n)|(?<!\r)\n"))));
    DecodeHtmlText(t[0]);
    return 0;
}
