/*
 * Takes the data folder from the first source that is not empty, makes the path absolute and
 * creates the missing levels. A failure to create one is not reported: the path is returned all
 * the same.
 */
#include "base/DataDir.h"

#include "base/Config.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

// Each missing level is made 0700: settings and cookies are the user's alone.
void MakePrivateFolder(const QString& dir) {
    // Built up from the root, so dir must be absolute: "/a/b" tries "/a", then "/a/b".
    QString path;
    for (const QString& level : dir.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + level;
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        if (::stat(native.constData(), &st) == 0) continue; // there already: left as it is
        if (::mkdir(native.constData(), 0700) != 0) return;
    }
}

} // namespace

QString ResolveDataDir(const QString& fromCommandLine) {
    QString dir = fromCommandLine;
    if (dir.isEmpty()) dir = Config::Value("NORVALE_DATA_DIR", QString());
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
              QStringLiteral("/Norvale");
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    MakePrivateFolder(dir);
    // After cleanPath only the root still ends in "/", and it must not get a second one.
    if (!dir.endsWith(u'/')) dir += u'/';
    return dir;
}
