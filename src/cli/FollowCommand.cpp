/*
 * Adds, removes or lists the entries of the follow list in the settings' data folder and turns
 * each result into an exit status. RunFollow picks the action. Add and Remove edit the entries in
 * a callback handed to ChangeFollowList, and captured locals carry out what the callback found,
 * because the returned flag speaks only of the writing. List reads without changing anything.
 * Entries go out through OutputLine, notices and errors through ErrorLine.
 */
#include "cli/FollowCommand.h"

#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/FollowJson.h"
#include "cli/Terminal.h"
#include "follow/FollowList.h"
#include "settings/Settings.h"

#include <QDir>

namespace {

QString FilePath(const QString& dataDir) {
    return QDir(dataDir).filePath(QLatin1String(FOLLOW_LIST_FILE_NAME));
}

int Add(const QString& dataDir, const CommandLine& command) {
    const QString address = command.address.trimmed();
    if (const QString problem = FollowAddressProblem(address); !problem.isEmpty()) {
        ErrorLine(CliText::UsageError(problem));
        return kExitUsage;
    }
    // Made absolute before it is stored: a relative path would mean another folder when a later
    // run starts elsewhere.
    const QString save = QDir::cleanPath(QDir(command.savePath).absolutePath());
    int number = 0, taken = 0;
    const bool written = ChangeFollowList(dataDir, [&](QList<FollowEntry>& entries) {
        // A match at position 0 gives taken = 1, so 0 is left to mean that the address is new. On
        // a match the entries stay as they are.
        if (const int at = FindFollowed(entries, address); at >= 0) {
            taken = at + 1;
            return false;
        }
        FollowEntry e;
        e.address = address;
        e.save = save;
        entries.append(e);
        number = int(entries.size());
        return true;
    });
    if (!written) {
        ErrorLine(CliText::FollowListNotSaved(dataDir));
        return kExitEndedEarly;
    }
    if (taken > 0) {
        ErrorLine(CliText::AlreadyFollowed(address, taken));
        return kExitEndedEarly;
    }
    if (!command.quiet) ErrorLine(CliText::Followed(address, save, number));
    return kExitDone;
}

int Remove(const QString& dataDir, const CommandLine& command) {
    QString removed;
    const bool written = ChangeFollowList(dataDir, [&](QList<FollowEntry>& entries) {
        const int at = FindFollowed(entries, command.address);
        if (at < 0) return false;
        removed = entries.takeAt(at).address;
        return true;
    });
    if (!written) {
        ErrorLine(CliText::FollowListNotSaved(dataDir));
        return kExitEndedEarly;
    }
    // Still empty when the callback found no match, since only takeAt fills it.
    if (removed.isEmpty()) {
        ErrorLine(CliText::NotFollowed(command.address));
        return kExitEndedEarly;
    }
    if (!command.quiet) ErrorLine(CliText::Unfollowed(removed));
    return kExitDone;
}

int List(const QString& dataDir, const CommandLine& command) {
    QList<FollowEntry> entries;
    if (!ReadFollowList(dataDir, entries)) {
        ErrorLine(CliText::FollowListUnreadable(FilePath(dataDir)));
        return kExitEndedEarly;
    }
    for (qsizetype i = 0; i < entries.size(); ++i)
        OutputLine(command.json ? FollowEntryJson(int(i + 1), entries[i])
                                : FollowEntryRow(int(i + 1), entries[i]));
    // An empty list is a success with a notice; only an unreadable one ends with kExitEndedEarly.
    if (entries.isEmpty() && !command.quiet) ErrorLine(CliText::NothingFollowed());
    return kExitDone;
}

} // namespace

int RunFollow(const SettingsStore& settings, const CommandLine& command) {
    using Action = CommandLine::FollowAction;
    switch (command.followAction) {
    case Action::Add:
        return Add(settings.dataDir(), command);
    case Action::Remove:
        return Remove(settings.dataDir(), command);
    case Action::List:
        break;
    }
    return List(settings.dataDir(), command);
}
