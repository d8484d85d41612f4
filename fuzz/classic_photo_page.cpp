/*
 * Parses arbitrary text as a classic photo page, trapping on photos without hasPhotos or a quote
 * in an id, and builds picture addresses from the pieces.
 */
#include "FuzzInput.h"
#include "download/ClassicPhotoPage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList t = FuzzTexts(data, size, 2);
    const ClassicPhotoPage page = ParseClassicPhotoPage(t[0], true);
    FUZZ_CHECK(page.hasPhotos || page.photos.empty());
    for (const ClassicPhoto& p : page.photos) {
        FUZZ_CHECK(!p.id.contains(u'\''));
        OriginalPageAddress(t[1], p.id);
    }
    OriginalPictureAddress(t[1], t[0]);
    ParseClassicPhotoPage(t[0], false);
    return 0;
}
