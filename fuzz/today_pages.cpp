/*
 * Runs the today list and album parsers over one text with fixed page addresses, trapping on an
 * album whose strText3 is empty or a picture address without its scheme.
 */
#include "FuzzInput.h"
#include "download/TodayAlbumPage.h"
#include "listing/TodayListPage.h"
#include "text/HtmlScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList t = FuzzTexts(data, size, 1);
    const TodayListPage list =
        ParseTodayListPage(t[0], QStringLiteral("https://s.x.yupoo.com/albums?page=1"));
    for (const ST_PERLISTRECORD& r : list.albums)
        FUZZ_CHECK(!r.strText3.isEmpty());
    const TodayAlbumPage album =
        ParseTodayAlbumPage(t[0], QStringLiteral("https://s.x.yupoo.com/albums/1?uid=1"));
    for (const TodayItem& item : album.items) {
        FUZZ_CHECK(!item.address.startsWith(QLatin1String("//")));
        // The results are dropped: these calls are here to show up crashes.
        BigPictureAddress(item.address);
        TodayNameText(item.alt, QStringLiteral("a"));
    }
    DecodeHtmlText(t[0]);
    return 0;
}
