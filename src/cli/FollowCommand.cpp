/*
 * Carries out the follow commands on the follow list of the data folder: RunFollow picks adding,
 * removing or listing. Adding takes the longest path: it checks the address, settles where
 * following starts, refuses an address already followed, marks the albums listed now as seen if
 * asked to, and only then writes the entry. A failure on the way therefore leaves no new entry.
 * Entry numbers shown to the user are positions in the list counted from 1.
 */
#include "cli/FollowCommand.h"

#include "cli/CliJobEvents.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/FollowJson.h"
#include "cli/StopSignals.h"
#include "cli/Terminal.h"
#include "core/JobRunner.h"
#include "core/MemberRecord.h"
#include "follow/FollowList.h"
#include "follow/FollowSeen.h"
#include "listing/ListJob.h"
#include "listing/ListingProblems.h"
#include "settings/Settings.h"
#include "settings/TextSettings.h"

#include <QDateTime>
#include <QDir>

#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include <unistd.h>

namespace {

QString FilePath(const QString& dataDir) {
    return QDir(dataDir).filePath(QLatin1String(FOLLOW_LIST_FILE_NAME));
}

// On a terminal the user chooses; the default is from now on.
bool AskFromNow(const QString& address) {
    {
        // The lock covers only the question and is released before the answer is read, so other
        // output is not held up while the user thinks.
        std::lock_guard guard(TerminalLock());
        std::fputs(Printable(CliText::FollowFromQuestion(address)).toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
    std::string answer;
    // End of input counts as the default, from now on.
    if (!std::getline(std::cin, answer)) return true;
    const QString a = QString::fromLocal8Bit(answer.c_str()).trimmed().toLower();
    // Only "a" and "all" choose everything, after trimming and lowering: " ALL " does, while an
    // empty line or any other word means from now on.
    return !(a == QLatin1String("a") || a == QLatin1String("all"));
}

// From now on: the albums listed at this moment are seen; nothing is downloaded. Empty when they are marked.
QString MarkSeenNow(JobRunner& runner, CliJobEvents& events, const QString& dataDir, const QString& address,
                    const QString& save, int& seen) {
    // The same titles are skipped here as in the list and download commands.
    ListRequest request{address, save, ReadSkipTitles(dataDir), true};
    events.printRows = false;
    const auto job = runner.start(request, events, events);
    if (!job.valid()) return QString::fromLatin1(NO_JOB_THREAD_TEXT);
    const Listing listing = job.result();
    // Tested before anything is marked: a stopped listing may hold only part of the albums, and
    // marking those would leave the rest looking new.
    if (listing.stopped || StopSignals::Requested()) return CliText::Stopped();
    if (listing.albums.empty())
        return listing.reason.isEmpty() ? NothingFoundText(listing.failure) : listing.reason;
    // The marks are kept in the member's record, so without one there is nowhere to put them and
    // following fails.
    if (!listing.record) return RecordNotWrittenText(MemberFolderOf(save, listing.member), QString());
    QString why;
    seen = MarkListedAsSeen(*listing.record, listing.albums, QDateTime::currentSecsSinceEpoch(), why);
    // A negative count means the marks were not made; the reason is then in why.
    if (seen < 0) return why;
    if (!listing.failure.isEmpty()) ErrorLine(FetchFailedText(listing.failure)); // later pages stay new
    return {};
}

int Add(JobRunner& runner, CliJobEvents& events, const QString& dataDir, const CommandLine& command) {
    const QString address = command.address.trimmed();
    if (const QString problem = FollowAddressProblem(address); !problem.isEmpty()) {
        ErrorLine(CliText::UsageError(problem));
        return kExitUsage;
    }
    using From = CommandLine::FollowFrom;
    bool fromNow = command.followFrom == From::Now;
    // The question needs a terminal on both sides, standard input for the answer and standard
    // error for the prompt. In a script the choice has to be given as an option, or the command
    // ends as a usage error.
    if (command.followFrom == From::Ask) {
        if (!isatty(STDIN_FILENO) || !ErrorIsTerminal()) {
            ErrorLine(CliText::UsageError(CliText::FollowFromNeeded()));
            return kExitUsage;
        }
        fromNow = AskFromNow(address);
    }
    // The entry keeps an absolute path, so a later sync started from another folder still finds
    // it. Run in /data, "x/../albums" is stored as /data/albums.
    const QString save = QDir::cleanPath(QDir(command.savePath).absolutePath());
    QList<FollowEntry> before;
    // An early look that spares a needless listing. If the list cannot be read here the command
    // goes on, and the change below decides.
    if (ReadFollowList(dataDir, before))
        if (const int at = FindFollowed(before, address); at >= 0) {
            ErrorLine(CliText::AlreadyFollowed(address, at + 1));
            return kExitEndedEarly;
        }
    int seen = 0;
    if (fromNow) {
        if (!QDir().mkpath(save)) {
            ErrorLine(CliText::FollowListingFailed(address, save));
            return kExitEndedEarly;
        }
        if (const QString why = MarkSeenNow(runner, events, dataDir, address, save, seen); !why.isEmpty()) {
            ErrorLine(CliText::FollowListingFailed(address, why));
            return kExitEndedEarly;
        }
    }
    int number = 0, taken = 0;
    // The address is looked up again in the entries as they are at the time of the change, since
    // listing can take long enough for another run to have added it. Either taken or number is
    // set, never both, and 0 means unset.
    const bool written = ChangeFollowList(dataDir, [&](QList<FollowEntry>& entries) {
        if (const int at = FindFollowed(entries, address); at >= 0) {
            taken = at + 1;
            return false;
        }
        FollowEntry e;
        e.address = address;
        e.save = save;
        e.fromNow = fromNow;
        e.followedAt = QDateTime::currentSecsSinceEpoch();
        entries.append(e);
        number = int(entries.size());
        return true;
    });
    // Comes before the test of taken, so a list that could not be saved is reported as such.
    if (!written) {
        ErrorLine(CliText::FollowListNotSaved(dataDir));
        return kExitEndedEarly;
    }
    if (taken > 0) {
        ErrorLine(CliText::AlreadyFollowed(address, taken));
        return kExitEndedEarly;
    }
    if (!command.quiet) {
        ErrorLine(CliText::Followed(address, save, number));
        if (fromNow) ErrorLine(CliText::FollowedFromNow(seen));
    }
    return kExitDone;
}

int Remove(const QString& dataDir, const CommandLine& command) {
    QString removed;
    const bool written = ChangeFollowList(dataDir, [&](QList<FollowEntry>& entries) {
        const int at = FindFollowed(entries, command.address);
        if (at < 0) return false;
        // The address is taken from the entry itself because the user may have typed a number. It
        // stays empty when nothing matched, which is how the code below tells the two apart.
        removed = entries.takeAt(at).address;
        return true;
    });
    if (!written) {
        ErrorLine(CliText::FollowListNotSaved(dataDir));
        return kExitEndedEarly;
    }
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
    // Rows are numbered from 1, so the entry at index 0 is shown as 1, as it is when it is added.
    for (qsizetype i = 0; i < entries.size(); ++i)
        OutputLine(command.json ? FollowEntryJson(int(i + 1), entries[i])
                                : FollowEntryRow(int(i + 1), entries[i]));
    // An empty list is not an error: the note is printed unless quiet, and the status is still 0.
    if (entries.isEmpty() && !command.quiet) ErrorLine(CliText::NothingFollowed());
    return kExitDone;
}

} // namespace

int RunFollow(JobRunner& runner, const SettingsStore& settings, CliJobEvents& events,
              const CommandLine& command) {
    using Action = CommandLine::FollowAction;
    switch (command.followAction) {
    case Action::Add:
        return Add(runner, events, settings.dataDir(), command);
    case Action::Remove:
        return Remove(settings.dataDir(), command);
    case Action::List:
        break;
    }
    return List(settings.dataDir(), command);
}
