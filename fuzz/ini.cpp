/*
 * Writes the input as a settings file and reads it back through both readers, hunting for crashes;
 * no value is checked.
 */
#include "FuzzInput.h"
#include "settings/ExtSettings.h"
#include "settings/IniReader.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.path() + "/" + QString::fromUtf16(EXT_SETTINGS_FILE_NAME);
    {
        // The inner block closes the file, so its bytes are flushed before a reader opens the
        // path.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const IniReader ini(path);
    ini.ReadText("S", "k", "d");
    ini.ReadNumber("S", "n", 7);
    ExtSettings ext;
    ReadExtSettings(ext, dir.path());
    UnsignedDecimal(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
