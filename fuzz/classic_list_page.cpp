#include "FuzzInput.h"
#include "listing/ClassicListPage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList t = FuzzTexts(data, size, 2);
    QString separator = QStringLiteral("class=\"set-case\">");
    const ClassicListPage page = ParseClassicListPage(t[0], true, separator, t[1]);
    for (const AlbumRecord& r : page.albums)
        FUZZ_CHECK(r.address.contains(QLatin1String("http://")));
    ParseClassicListPage(t[0], false, separator, t[1]);
    QString owner;
    AlbumRecord r;
    if (ParseSingleAlbumPage(t[0], t[1], owner, r)) FUZZ_CHECK(r.name.size() <= 300);
    return 0;
}
