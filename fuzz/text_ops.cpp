/*
 * Checks the text helpers against simple rules on arbitrary texts and markers: nothing extracted
 * is longer than its source, splitting can be undone, and conversions yield no NUL.
 */
#include "FuzzInput.h"
#include "text/CodePages.h"
#include "text/TextScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList t = FuzzTexts(data, size, 4);
    for (unsigned flags = 0; flags < 4; ++flags) {
        QString text = t[0];
        const QString before = text;
        const QString value = ExtractBetween(text, t[1], t[2], flags);
        FUZZ_CHECK(value.size() <= before.size());
        if (!before.contains(t[1])) FUZZ_CHECK(text == before);
    }
    QString a = t[0];
    const qsizetype p = SkipToMarker(a, t[1], true);
    // The result is the marker's place in the text before the skip, or -1 when it is absent.
    FUZZ_CHECK(p == t[0].indexOf(t[1]));
    QString b = t[0];
    CutAtMarker(b, t[1]);
    QStringList pieces;
    const qsizetype k = SplitByMarker(t[0], t[1], pieces);
    FUZZ_CHECK(k == CountMarker(t[0], t[1]));
    // Splitting "a,b,c" at a comma gives k = 2 and three pieces. Without a marker the list stays
    // empty and does not hold the whole text.
    if (k > 0) {
        FUZZ_CHECK(pieces.size() == k + 1);
        FUZZ_CHECK(pieces.join(t[1]) == t[0]);
    } else {
        FUZZ_CHECK(pieces.isEmpty());
    }
    QString r = t[0];
    ReplaceByLists(r, t[2], t[3]);
    QString e = t[0];
    DecodeHtmlEntities(e);
    FUZZ_CHECK(e.size() <= t[0].size());
    const QByteArray gbk = WideToGbk(t[0]);
    FUZZ_CHECK(!gbk.contains('\0'));
    for (unsigned cp : {unsigned(CP_GBK), unsigned(CP_UTF8), unsigned(CP_EUCKR), unsigned(CP_BIG5), 1252u}) {
        const QString w = BytesToWide(reinterpret_cast<const char*>(data), qsizetype(size), cp);
        FUZZ_CHECK(!w.contains(QChar(0)));
    }
    IsUtf8Text(reinterpret_cast<const char*>(data), int64_t(size));
    return 0;
}
