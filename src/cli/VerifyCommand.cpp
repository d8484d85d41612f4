/*
 * Starts a verify job over the save folder, prints each problem as its folder is checked, then
 * derives the exit status from the job's result. CliVerifyEvents writes the file lines while the
 * job runs; VerifyCommand adds the unreadable records and the summary afterwards.
 */
#include "cli/VerifyCommand.h"

#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/Terminal.h"
#include "core/JobQuestions.h"
#include "core/JobRunner.h"
#include "download/VerifyFiles.h"
#include "site/StoreAddress.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Compact JSON holds no line breaks, so one object is exactly one output line.
QString Line(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Each missing or damaged file a line, as its folder is checked; nothing is asked.
class CliVerifyEvents : public VerifyEvents {
public:
    explicit CliVerifyEvents(bool json) : m_json(json) {}

    // A record that could not be read, said as it is met.
    void problem(const QString& text) override { ErrorLine(text); }
    void folderChecked(const FolderCheck& check) override {
        for (const FileProblem& p : check.problems) {
            // OutputLine prints text as given, so the plain form passes title and path through
            // Printable itself.
            if (m_json)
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

private:
    const bool m_json;
};

} // namespace

int VerifyCommand(JobRunner& runner, const CommandLine& command) {
    VerifyRequest request;
    request.saveFolder = command.savePath;
    // Without an address the key keeps its default.
    if (!command.address.isEmpty()) {
        request.memberKey = MemberKeyOf(command.address.trimmed());
        if (request.memberKey.isEmpty())
            request.memberKey = QStringLiteral("?"); // no member: no folder is its
    }
    CliVerifyEvents events(command.json);
    NoOneToAsk nobody;
    const auto job = runner.start(request, events, nobody);
    if (!job.valid()) {
        ErrorLine(QString::fromLatin1(NO_JOB_THREAD_TEXT));
        return kExitEndedEarly;
    }
    const VerifyResult& result = job.result();
    // A stopped check prints neither the unreadable records nor a summary, as its counts would be
    // partial.
    if (result.stopped) return kExitEndedEarly;
    if (command.json)
        for (const QString& folder : result.unreadable)
            OutputLine(Line({{"type", "record"}, {"status", "unreadable"}, {"folder", folder}}));
    if (result.folders.isEmpty()) {
        // Said already when a record is there but cannot be read: no "no record" then.
        if (result.unreadable.isEmpty()) ErrorLine(CliText::NoRecordedFolder(command.savePath));
        return kExitEndedEarly;
    }
    // An unreadable record counts like a damaged file: 0 problems with 1 unreadable record still
    // gives kExitPicturesFailed.
    const int status = result.problems > 0 || !result.unreadable.isEmpty() ? kExitPicturesFailed : kExitDone;
    if (command.json)
        OutputLine(Line({{"type", "summary"},
                         {"exit_status", status},
                         {"folders", int(result.folders.size())},
                         {"files", result.files},
                         {"problems", result.problems},
                         {"unreadable", int(result.unreadable.size())}}));
    // Goes to standard error, so standard output carries only the result lines, also with JSON.
    if (!command.quiet) ErrorLine(CliText::FilesChecked(result.files, result.problems));
    return status;
}
