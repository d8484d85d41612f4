// Every text norvale-cli writes of its own, by kind, in one language: a translation switches them here.
// The jobs' own texts (stages, notices) come from the jobs.
#pragma once

#include <QString>
#include <QStringList>

struct SyncCounts;

namespace CliText {

// --help and --version, on standard output.
QString Help();
QString Version();

// A usage error: one line naming the problem, then where to look.
QString UsageError(const QString& problem);
QString NoCommand();
QString UnknownCommand(const QString& command);
QString UnknownOption(const QString& option);
QString OptionNeedsValue(const QString& option);
QString OptionNotForCommand(const QString& option, const QString& command);
QString OptionTakesNoValue(const QString& option);
QString ExtraArgument(const QString& argument);
QString ListNeedsAddress();
QString DownloadNeedsAddress();
QString DownloadNeedsSave();
QString VerifyNeedsSave();
QString NoRecordedFolder(const QString& folder);
QString FilesChecked(int files, int problems);
QString BadAlbumList(const QString& list);
QString SettingsArguments();
QString BadRate(const QString& text);
QString CaFileUnusable(const QString& path, const QString& why);
// The proxy's address is never part of these: it may hold a password.
QString BadProxy(const QString& why);
QString BadProxyVariable(const QString& why);
QString StoredProxyUnusable(const QString& why);
QString StoredRateUnreadable(const QString& text);
QString StoredStreamsUnreadable(const QString& text);
QString CookieStoreUnreadable(const QString& path);
QString FollowArguments();
QString FollowNeedsSave();
QString FollowFromEither();
QString Stopped();
// follow add without --from-now or --all: the question on a terminal, and the usage error without one.
QString FollowFromQuestion(const QString& address);
QString FollowFromNeeded();
QString FollowListingFailed(const QString& address, const QString& why);
QString FollowedFromNow(int seen);
QString NotFollowed(const QString& entry);
QString NothingFollowed();

// Errors and warnings on standard error.
QString CookieFileUnreadable(const QString& path);
QString NotACookieLine(const QString& path, int line);
QString AlbumsNotInList(const QString& part, int albums);
QString NoNewAlbums();
QString SettingsNotSaved(const QString& dataDir);
QString UnknownSettingsKey(const QString& key);
QString RejectedValue(); // the settings dialogs' own words
QString NoLoginBrowser(const QString& address);
QString StorePasswordNeeded(); // the window's words for a locked store
// Lines of the environment's passwords that name no store (such a password would go to any store).
QString StorePasswordLinesUnnamed(int lines);

// The follow list.
QString FollowListUnreadable(const QString& path);
QString FollowListNotSaved(const QString& dataDir);
QString AlreadyFollowed(const QString& address, int number);
QString Followed(const QString& address, const QString& save, int number);
QString Unfollowed(const QString& address);
QString NeverChecked();
// A sync's line of one entry (its albums' counts, the unlisted albums' titles), a failed album's line, and
// the summary.
QString SyncEntryLine(const QString& address, bool listed, const SyncCounts& counts,
                      const QStringList& unlistedTitles, const QString& problem, bool checkOnly);
QString SyncFailedAlbumLine(const QString& store, const QString& failedAlbum);
QString SyncSummary(int entries, int failedEntries, const SyncCounts& counts, bool checkOnly);
QString Unlisted(int count);

// Notices on standard error (not with --quiet).
QString CookiesImported(int count);
QString Question(const QString& caption, const QString& text);
QString Answer(bool yes);
QString Stopping();
QString OpenFolder(const QString& folder);
QString ProgressLine(const QString& scope, int album, int albums, const QString& albumName, int picturesDone,
                     int picturesKnown, double megabytesPerSecond);

// The summary of a download, on standard error.
QString Received(double megabytes, double seconds, double downloadSeconds);
QString PicturesFailed(int count, bool listed);
QString VideosSkipped(int count);
QString VideosFetched(int count);
QString BigCopiesTaken(int count);
// "albums: 3 complete, 1 failed": the counts beside complete only when there are some.
QString AlbumsEnded(int complete, int failed, int removed, int locked);
// The two on one line, in the language's punctuation.
QString ReceivedAndAlbums(const QString& received, const QString& albums);
QString AlbumsRemoved(int count);
QString PicturesRemoved(int count);
QString ProtectedSkipped(int count);

} // namespace CliText
