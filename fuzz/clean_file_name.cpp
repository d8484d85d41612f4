/*
 * Cleans one arbitrary text with and without the fallback, trapping when a separator, line break
 * or edge dot survives.
 */
#include "FuzzInput.h"
#include "text/CleanFileName.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString in = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (bool fallback : {false, true}) {
        QString name = in;
        CleanFileName(name, fallback);
        for (QChar c : name)
            FUZZ_CHECK(c != u'/' && c != u'\\' && c != u'\r' && c != u'\n' && c != QChar(7));
        FUZZ_CHECK(!name.startsWith(u'.') && !name.endsWith(u'.'));
        // Without the fallback a name may come out empty, so this is asked of the fallback alone.
        if (fallback) FUZZ_CHECK(!name.isEmpty() && name.size() < 1000);
        FUZZ_CHECK(name != QLatin1String("..") && name != QLatin1String("."));
    }
    return 0;
}
