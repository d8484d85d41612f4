#include "cli/VerifyCommand.h"

#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/Terminal.h"
#include "download/VerifyFiles.h"
#include "site/StoreAddress.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString Line(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

int RunVerify(const CommandLine& command) {
    QString key;
    if (!command.address.isEmpty()) {
        key = MemberKeyOf(command.address.trimmed());
        if (key.isEmpty()) key = QStringLiteral("?"); // no member of the photo site: no folder is its
    }
    const QStringList folders = RecordedMemberFolders(command.savePath, key);
    if (folders.isEmpty()) {
        ErrorLine(CliText::NoRecordedFolder(command.savePath));
        return kExitEndedEarly;
    }
    int files = 0, problems = 0;
    for (const QString& folder : folders) {
        const FolderCheck check = CheckMemberFolder(folder);
        files += check.files;
        problems += static_cast<int>(check.problems.size());
        for (const FileProblem& p : check.problems) {
            if (command.json)
                OutputLine(Line({{"type", "file"},
                                 {"status", FileProblemName(p.kind)},
                                 {"album", p.albumTitle},
                                 {"album_id", p.albumId},
                                 {"path", p.path}}));
            else
                OutputLine(FileProblemName(p.kind) + u'\t' + Printable(p.albumTitle) + u'\t' +
                           Printable(p.path));
        }
    }
    const int status = problems > 0 ? kExitPicturesFailed : kExitDone;
    if (command.json)
        OutputLine(Line({{"type", "summary"},
                         {"exit_status", status},
                         {"folders", int(folders.size())},
                         {"files", files},
                         {"problems", problems}}));
    if (!command.quiet) ErrorLine(CliText::FilesChecked(files, problems));
    return status;
}
