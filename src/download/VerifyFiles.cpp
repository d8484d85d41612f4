#include "download/VerifyFiles.h"

#include "core/MemberRecord.h"
#include "download/MediaType.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

QStringList RecordedMemberFolders(const QString& saveFolder, const QString& memberKey) {
    QString root = saveFolder.trimmed();
    if (root.isEmpty()) return {};
    if (!root.endsWith(u'/')) root += u'/';
    QStringList candidates{root};
    for (const QString& sub :
         QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        candidates.append(root + sub + u'/');
    QStringList out;
    for (const QString& folder : candidates) {
        MemberRecord record(folder);
        if (!record.open(false)) continue;
        if (!memberKey.isEmpty() && record.member() != memberKey) continue;
        out.append(folder);
    }
    return out;
}

FolderCheck CheckMemberFolder(const QString& memberFolder) {
    FolderCheck check;
    check.memberFolder = memberFolder;
    MemberRecord record(memberFolder);
    if (!record.open(false)) return check;
    QSet<QString> damagedAlbums;
    for (const RecordedFileOfAlbum& f : record.allFiles()) {
        ++check.files;
        const QString folder = record.memberFolder() + (f.folder.isEmpty() ? QString() : f.folder + u'/');
        const QString path = folder + f.file.fileName;
        const QFileInfo info(path);
        FileProblem problem{FileProblem::Kind::Missing, f.albumId, f.title, path};
        if (!info.isFile() || info.isSymLink())
            problem.kind = FileProblem::Kind::Missing;
        else if (info.size() != f.file.bytes)
            problem.kind = FileProblem::Kind::Changed;
        else if (MediaTypeOfFile(path).isEmpty())
            problem.kind = FileProblem::Kind::NotAPicture;
        else
            continue;
        check.problems.append(problem);
        damagedAlbums.insert(f.albumId);
    }
    const int64_t now = QDateTime::currentSecsSinceEpoch();
    record.begin();
    for (const QString& id : std::as_const(damagedAlbums))
        record.setState(id, AlbumState::Partial, now);
    record.commit();
    return check;
}

QString FileProblemName(FileProblem::Kind kind) {
    switch (kind) {
    case FileProblem::Kind::Changed:
        return QStringLiteral("changed");
    case FileProblem::Kind::NotAPicture:
        return QStringLiteral("not a picture");
    case FileProblem::Kind::Missing:
        break;
    }
    return QStringLiteral("missing");
}
