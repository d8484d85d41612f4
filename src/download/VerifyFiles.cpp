/*
 * Compares the files a member's record lists with those on disk and marks the albums that fall
 * short. RunJob works out the folders, opens each record, has it checked and adds up the totals,
 * reporting each folder as it goes. The files themselves are only read; what changes is the
 * record, where damaged albums become Partial.
 */
#include "download/VerifyFiles.h"

#include "core/MemberRecord.h"
#include "download/MediaType.h"
#include "site/StoreAddress.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <memory>

namespace {

// The save folder comes first, then its direct sub-folders by name; links are left out and deeper
// levels are not searched. An empty setting must return early, or the slash added below would make
// it the root of the file system.
QStringList CandidateFolders(const QString& saveFolder) {
    QString root = saveFolder.trimmed();
    if (root.isEmpty()) return {};
    if (!root.endsWith(u'/')) root += u'/';
    QStringList candidates{root};
    for (const QString& sub :
         QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        candidates.append(root + sub + u'/');
    return candidates;
}

// The folder's record, opened, when it keeps one (of that member, when memberKey is given); unreadable says
// whether a file is there that is no record that can be read.
std::unique_ptr<MemberRecord> OpenRecord(const QString& folder, const QString& memberKey, bool& unreadable) {
    auto record = std::make_unique<MemberRecord>(folder);
    if (!record->open(false)) {
        unreadable = record->unreadable();
        return nullptr;
    }
    // Another member's folder is passed over without being reported, as unreadable keeps the
    // caller's false.
    if (!memberKey.isEmpty() && !SameMember(record->member(), memberKey)) return nullptr;
    return record;
}

// A stop ends the loop early, but albums already found damaged are still marked, and files counts
// just those looked at.
FolderCheck Check(MemberRecord& record, const StopToken& stop) {
    FolderCheck check;
    check.memberFolder = record.memberFolder();
    QSet<QString> damagedAlbums;
    for (const RecordedFileOfAlbum& f : record.allFiles()) {
        if (stop.stopRequested()) break;
        ++check.files;
        // The parts are joined as they are, so the member folder must already end in a slash.
        const QString folder = record.memberFolder() + (f.folder.isEmpty() ? QString() : f.folder + u'/');
        const QString path = folder + f.file.fileName;
        const QFileInfo info(path);
        FileProblem problem{FileProblem::Kind::Missing, f.albumId, f.title, path};
        // From the cheapest test to the dearest: a file recorded with 2048 bytes that now has 1000
        // is Changed, and its content is never looked at. A link counts as missing even when its
        // target is a file.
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
    // An intact folder leaves here, so its record is not written to.
    if (damagedAlbums.isEmpty()) return check;
    const int64_t now = QDateTime::currentSecsSinceEpoch();
    bool written = record.begin();
    // The call stands before "&& written" so that a failure on one album does not skip the rest;
    // commit below is run in the same way.
    for (const QString& id : std::as_const(damagedAlbums))
        written = record.setState(id, AlbumState::Partial, now) && written;
    written = record.commit() && written;
    if (!written) check.notWritten = RecordNotWrittenText(record.memberFolder(), record.error());
    return check;
}

} // namespace

VerifyResult RunJob(const VerifyRequest& request, VerifyEvents& events, JobQuestions&, StopToken stop) {
    VerifyResult result;
    const QStringList folders = request.memberFolder.isEmpty() ? CandidateFolders(request.saveFolder)
                                                               : QStringList{request.memberFolder};
    for (const QString& folder : folders) {
        if (stop.stopRequested()) break;
        bool unreadable = false;
        const std::unique_ptr<MemberRecord> record = OpenRecord(folder, request.memberKey, unreadable);
        if (unreadable) {
            events.problem(RecordUnreadableText(folder));
            result.unreadable.append(folder);
        }
        if (!record) continue;
        FolderCheck check = Check(*record, stop);
        if (!check.notWritten.isEmpty()) events.problem(check.notWritten);
        result.files += check.files;
        result.problems += int(check.problems.size());
        // The listener gets the check before the next line moves it away.
        events.folderChecked(check);
        result.folders.append(std::move(check));
    }
    // Also true when the stop came in the middle of a folder, whose partial check is then among
    // the results.
    result.stopped = stop.stopRequested();
    return result;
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
