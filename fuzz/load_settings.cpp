/*
 * Stores arbitrary bytes as soft.dat and loads them, trapping unless the call returns false or
 * zero, thread counts lie within 1 to 15 and timeouts are at least 10.
 */
#include "FuzzInput.h"
#include "settings/SettingsRecord.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    {
        QFile f(dir.path() + "/soft.dat");
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    ST_SETTINGS rec;
    FUZZ_CHECK(!LoadSettings(rec, dir.path()));
    for (const ST_DOWNSET& d : rec.downSet)
        FUZZ_CHECK(d.nThreads >= 1 && d.nThreads <= 15 && d.nTimeout >= 10);
    // The file must have its full size after loading, whatever the input's length.
    FUZZ_CHECK(QFile(dir.path() + "/soft.dat").size() == 19808);
    for (int kind : {HISTORY_URL, HISTORY_PATH})
        HistoryEntries(rec, kind);
    AddAddressHistory(HISTORY_URL, rec,
                      QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
