#include "settings/TextSettings.h"

#include <QSettings>

namespace {

QString FilePath(const QString& dataDir) {
    QString path = dataDir;
    if (!path.isEmpty() && !path.endsWith(u'/')) path += u'/';
    return path + QLatin1String(TEXT_SETTINGS_FILE_NAME);
}

const char* const kSkipTitles = "download/skip-titles";
const char* const kLimitRate = "download/limit-rate";
const char* const kStreams = "download/streams";
const char* const kProxy = "network/proxy";

QString ReadText(const QString& dataDir, const char* key) {
    const QSettings file(FilePath(dataDir), QSettings::IniFormat);
    return file.value(QLatin1String(key)).toString();
}

bool WriteText(const QString& dataDir, const char* key, const QString& value) {
    // QSettings merges with the file as it is now and writes through a temporary file under its own lock.
    QSettings file(FilePath(dataDir), QSettings::IniFormat);
    file.setValue(QLatin1String(key), value);
    file.sync();
    return file.status() == QSettings::NoError;
}

} // namespace

QString ReadSkipTitles(const QString& dataDir) {
    return ReadText(dataDir, kSkipTitles);
}

bool WriteSkipTitles(const QString& dataDir, const QString& words) {
    return WriteText(dataDir, kSkipTitles, words);
}

QString ReadLimitRate(const QString& dataDir) {
    return ReadText(dataDir, kLimitRate);
}

bool WriteLimitRate(const QString& dataDir, const QString& rate) {
    return WriteText(dataDir, kLimitRate, rate);
}

QString ReadStreams(const QString& dataDir) {
    return ReadText(dataDir, kStreams);
}

bool WriteStreams(const QString& dataDir, const QString& streams) {
    return WriteText(dataDir, kStreams, streams);
}

QString ReadProxy(const QString& dataDir) {
    return ReadText(dataDir, kProxy);
}

bool WriteProxy(const QString& dataDir, const QString& addressWithoutPassword) {
    return WriteText(dataDir, kProxy, addressWithoutPassword);
}
