#include "download/PostDownload.h"

#include "base/AtomicFile.h"
#include "base/FileDescriptor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static QString HistoryPath(const QString& folder) {
    return folder + QLatin1String(HISTORY_FILE_NAME);
}

// A missing or unreadable file gives an empty text, the same as an empty file.
QString ReadHistory(const QString& folder) {
    QFile f(HistoryPath(folder));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    // Two bytes make one UTF-16 unit, so an odd last byte is dropped: 7 bytes give 3 units.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    const qsizetype lf = text.indexOf(u'\n');
    if (lf >= 0) text.truncate(lf);
    return text;
}

void WriteHistory(const QString& folder, const QString& address) {
    const QByteArray bytes(reinterpret_cast<const char*>(address.utf16()), address.size() * 2);
    WriteFileAtomically(HistoryPath(folder), bytes, 0666, true);
}

bool ImageTypeBySignature(QString& path) {
    // Only a dot in the file's own name starts its extension; one in a folder name must not move the file.
    const qsizetype slash = path.lastIndexOf(u'/');
    qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= slash) dot = path.size();
    const QString stem = path.left(dot);
    QString ext = path.mid(dot);

    // Read straight: a missing file fails the open, a folder the read; no look at it before.
    unsigned char b[12] = {};
    size_t got = 0;
    if (!ReadFileHead(QFile::encodeName(path).constData(), reinterpret_cast<char*>(b), sizeof b, got))
        return false;

    if (b[0] == 0xFF && b[1] == 0xD8)
        ext = ".jpg";
    else if (b[0] == 0x89 && b[1] == 0x50)
        ext = ".png";
    else if (b[0] == 0x47 && b[1] == 0x49 && b[2] == 0x46)
        ext = ".gif";
    else if (std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WEBP", 4) == 0)
        ext = ".webp";
    else if (b[0] == 0x42 && b[1] == 0x4D)
        ext = ".bmp";
    else if (b[0] == 0x00 && b[1] == 0x00 && b[3] == 0x00 && b[4] == 0x00 && (b[2] == 0x02 || b[2] == 0x10))
        ext = ".tga";
    else if (b[0] == 0x00 && b[1] == 0x00 && b[2] == 0x01 && b[3] == 0x00 && b[4] == 0x01)
        ext = ".ico";
    else if (b[0] == 0x00 && b[1] == 0x00 && b[2] == 0x02 && b[3] == 0x00 && b[4] == 0x01)
        ext = ".cur";
    else if ((b[0] == 0x4D && b[1] == 0x4D) || (b[0] == 0x49 && b[1] == 0x49))
        ext = ".tiff";

    const QString target = stem + ext;
    if (target == path) return true;
    // Never over another file: Linux rename would silently replace it.
    if (::renameat2(AT_FDCWD, QFile::encodeName(path).constData(), AT_FDCWD,
                    QFile::encodeName(target).constData(), RENAME_NOREPLACE) != 0)
        return false;
    path = target;
    return true;
}

void FixPictureFormats(const QString& folder, QStringList& fileNames) {
    for (QString& name : fileNames) {
        QString path = folder + name;
        // When the rename fails, the list entry stays at the name the file still has.
        if (ImageTypeBySignature(path)) name = path.mid(path.lastIndexOf(u'/') + 1);
    }
}

void FixPictureOrder(const QString& folder, const QStringList& fileNames) {
    int64_t t = QDateTime::currentSecsSinceEpoch();
    for (const QString& name : fileNames) {
        SetPathTimes(folder + name, t, false);
        t -= 60;
    }
}

void SetPathTimes(const QString& path, int64_t secondsSince1970, bool isFolder) {
    (void)isFolder; // both are set the same way here
    if (secondsSince1970 <= 0) return;
    const timespec times[2] = {{static_cast<time_t>(secondsSince1970), 0},
                               {static_cast<time_t>(secondsSince1970), 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

bool CreateFolderPath(QString& path, const std::function<void(const QString&)>& reportFailedLevel) {
    path = path.trimmed();
    // The closing slash lets the loop reach the last level too: /a/b becomes /a/b/ and is tried as
    // /a, then /a/b.
    if (!path.endsWith(u'/')) path += u'/';
    // An absolute path stays absolute: its root is no level to make.
    qsizetype s = path.startsWith(u'/') ? 1 : 0;
    for (;;) {
        const qsizetype slash = path.indexOf(u'/', s);
        if (slash <= 0) return true;
        const QString prefix = path.left(slash);
        const QByteArray native = QFile::encodeName(prefix);
        struct stat st;
        // mkdir runs only when stat fails; EEXIST counts as success because another process may
        // make the level between the two calls.
        if (::stat(native.constData(), &st) != 0 && ::mkdir(native.constData(), 0777) != 0 &&
            errno != EEXIST) {
            if (reportFailedLevel) reportFailedLevel(prefix);
            return false;
        }
        s = slash + 1;
    }
}
