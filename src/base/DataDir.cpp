#include "base/DataDir.h"

#include "base/Config.h"

#include <QDir>

QString ResolveDataDir(const QString& fromCommandLine) {
    QString dir = fromCommandLine;
    if (dir.isEmpty()) dir = Config::Value("NORVALE_DATA_DIR", QString());
    if (dir.isEmpty()) dir = QDir::currentPath();
    dir = QDir(dir).absolutePath();
    if (!dir.endsWith(u'/')) dir += u'/';
    return dir;
}
