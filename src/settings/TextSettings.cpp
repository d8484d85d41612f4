#include "settings/TextSettings.h"

#include <QSettings>

namespace {

QString FilePath(const QString& dataDir) {
    QString path = dataDir;
    if (!path.isEmpty() && !path.endsWith(u'/')) path += u'/';
    return path + QLatin1String(TEXT_SETTINGS_FILE_NAME);
}

const char* const kSkipTitles = "download/skip-titles";

} // namespace

QString ReadSkipTitles(const QString& dataDir) {
    const QSettings file(FilePath(dataDir), QSettings::IniFormat);
    return file.value(QLatin1String(kSkipTitles)).toString();
}

bool WriteSkipTitles(const QString& dataDir, const QString& words) {
    // QSettings merges with the file as it is now and writes through a temporary file under its own lock.
    QSettings file(FilePath(dataDir), QSettings::IniFormat);
    file.setValue(QLatin1String(kSkipTitles), words);
    file.sync();
    return file.status() == QSettings::NoError;
}
