/*
 * Builds the words the command-line program shows; the functions return strings and print nothing.
 * Wording goes through QCoreApplication::translate under the context CliText with the English text
 * as the key, so the literals stay at the call, where lupdate can collect them, and changing one
 * loses its translation until that is renewed. The lookup happens at each call, so a translator
 * has to be installed before a text is asked for. The sync lines are put together from NewCounts,
 * ApartCounts and Unlisted, joined by the translatable Comma, Semicolon and Colon.
 */
#include "cli/CliTexts.h"

#include "follow/FollowSync.h"

#include "base/Version.h"

#include <QCoreApplication>

namespace CliText {

namespace {
// The joints of a line of counts, in the language's punctuation.
QString Comma() {
    // The blank after the mark is part of the text, so a language whose comma is followed by none
    // can drop it in its translation.
    return QCoreApplication::translate("CliText", ", ");
}
// Parts groups of counts, where Comma parts the counts within one group: "3 new albums: 2
// downloaded, 1 failed; 4 seen when followed".
QString Semicolon() {
    return QCoreApplication::translate("CliText", "; ");
}
// Stands between a heading, such as an address or a count, and what belongs to it.
QString Colon() {
    return QCoreApplication::translate("CliText", ": ");
}
} // namespace

// The whole text is a single translation key: after a change to one word the old translation is no
// longer found, and the English shows until it is renewed. Adjacent literals form one string, so a
// line of output ends at \n and not where a literal does. Options, commands, exit statuses and
// settings keys are written by hand; a change to kOptions or ParseCommandLine has to be repeated
// here.
QString Help() {
    return QCoreApplication::translate(
        "CliText",
        "usage: norvale-cli [OPTIONS] list ADDRESS [--save DIR] [--json] [--store-password TEXT]\n"
        "       norvale-cli [OPTIONS] download ADDRESS --save DIR [--albums LIST] [--new-only] [--yes|--no]\n"
        "                   [--verbose] [--json] [--store-password TEXT]\n"
        "       norvale-cli [OPTIONS] verify --save DIR [ADDRESS] [--json]\n"
        "       norvale-cli [OPTIONS] settings [set KEY VALUE]\n"
        "       norvale-cli [OPTIONS] follow add ADDRESS --save DIR [--from-now|--all] |\n"
        "                   follow remove ADDRESS|NUMBER | follow list [--json]\n"
        "       norvale-cli [OPTIONS] sync [--check-only] [--json] [ADDRESS|NUMBER...]\n"
        "       norvale-cli --help | --version\n"
        "\n"
        "Lists the albums of a photo-site address, or downloads them, one folder per album.\n"
        "\n"
        "Options:\n"
        "  --data-dir DIR  data folder (settings, cookies); default: NORVALE_DATA_DIR, else\n"
        "                  $XDG_DATA_HOME/Norvale (~/.local/share/Norvale); made (mode 0700) when missing\n"
        "  --cookies FILE  adds the cookies of a Netscape cookies.txt to the data folder's cookie store "
        "first\n"
        "  -q, --quiet     errors and the final summary only\n"
        "  --json          list: one JSON object a line per album; download: one per finished album, then a\n"
        "                  summary object; follow list: one per entry; sync: one per entry, then a summary\n"
        "  --save DIR      download, follow add: the save folder (the member's folder is made inside);\n"
        "                  list: marks the albums downloaded whole there before (\"已下载\" in a fifth\n"
        "                  column); verify: checks the files the member folders there recorded (of\n"
        "                  ADDRESS's member only, when given)\n"
        "  --albums LIST   download: album numbers as list prints them, comma-separated, ranges like 3-5\n"
        "                  (default: every album)\n"
        "  --new-only      download: only the albums not downloaded whole before into the save folder\n"
        "  --yes, --no     download: the answer to questions such as a protected album's password (default:\n"
        "                  no; there is no login browser here, a cookie unlocks an album)\n"
        "  --verbose       download: lists each failed picture with its cause\n"
        "  --check-only    sync: lists the followed addresses and says what is new, downloads nothing\n"
        "  --from-now, --all\n"
        "                  follow add: only albums listed after now are new (those listed now are marked\n"
        "                  as seen), or every album not downloaded whole; asked on a terminal\n"
        "  --cacert FILE   list, download, sync: certificate authorities (PEM) trusted besides the system's\n"
        "                  (also NORVALE_CA_BUNDLE); certificates are always checked\n"
        "  --proxy URL     list, download, sync: the proxy of every request (http://, https://, socks5h://;\n"
        "                  a password may be in it and is never shown); default: NORVALE_PROXY, else the\n"
        "                  window's proxy setting, else http_proxy, https_proxy and no_proxy\n"
        "  --limit-rate RATE\n"
        "                  list, download, sync: bytes a second for the whole job, all transfers together, "
        "as\n"
        "                  curl writes it (200k, 1M; 0: no limit); default: the setting limit-rate\n"
        "  --store-password TEXT\n"
        "                  list, download: opens the store of ADDRESS when it locks its home page\n"
        "                  (NORVALE_STORE_PASSWORD: one STORE:PASSWORD a line, each for its own store)\n"
        "  -h, --help      this text\n"
        "  --version       the version\n"
        "\n"
        "Settings keys: threads, timeout, min-size, max-size, prefix, suffix, find, replace, folder-prefix,\n"
        "folder-suffix, name-mode, folder-mode, fix-format, fix-order, name-file, list-only, open-folder,\n"
        "skip-known, yupoo-large, skip-existing, videos, skip-titles, limit-rate, streams (see "
        "norvale-cli(1)).\n"
        "yupoo-large on (the default) fetches a store picture's big copy; off fetches the original upload,\n"
        "replaced by its big copy when it does not arrive.\n"
        "\n"
        "follow keeps the addresses you keep up with (a store, a category, a search) with their save "
        "folders;\n"
        "sync lists each of them (or those named) and downloads the albums that are new: not downloaded\n"
        "whole before, not seen when followed from now on, not removed by the site, not protected, and no\n"
        "title holding a word of skip-titles; protected and removed albums are counted apart.\n"
        "\n"
        "Ctrl-C or SIGTERM stops the job; a second Ctrl-C quits at once.\n"
        "list exits 0 when albums were found, 1 when none, 2 on a usage error, 5 when a list page after the\n"
        "first could not be read (the albums found are listed).\n"
        "download exits 0 when every picture arrived, 1 when the job ended early (no album, bad save path,\n"
        "stopped), 2 on a usage error, 3 when some pictures failed (--verbose lists them), 5 when a list "
        "page\n"
        "after the first could not be read (the albums found were downloaded), 4 when protected albums were\n"
        "skipped (3, then 5, win over 4).\n"
        "verify exits 0 when every recorded file is there and whole, 1 when no member folder under DIR keeps "
        "a\n"
        "record, 3 when files are missing or damaged (their albums are downloaded again by download\n"
        "--new-only).\n"
        "sync exits with the worst status of its entries in that order (1, 3, 5, 4); an entry nothing could\n"
        "be listed of counts as 1. follow exits 0 when done, 1 when refused (already followed, not "
        "followed,\n"
        "the follow list unreadable), 2 on a usage error.\n");
}

// Not translated, so the line reads the same in every language. It ends in its own newline, as
// Help does, while the other texts leave the line end to whoever prints them. NORVALE_VERSION has
// to be a narrow string, not a bare number, for QLatin1String to take it.
QString Version() {
    return QStringLiteral("norvale-cli %1\n").arg(QLatin1String(NORVALE_VERSION));
}

// Puts the program's name in front and the pointer to --help behind, so the problem texts carry
// neither: NoCommand becomes "norvale-cli: no command given (...); see --help".
QString UsageError(const QString& problem) {
    return QCoreApplication::translate("CliText", "norvale-cli: %1; see --help").arg(problem);
}

// The commands are spelled out here, in UnknownCommand and in Help, apart from the comparisons in
// ParseCommandLine; a new command has to be added in each place.
QString NoCommand() {
    return QCoreApplication::translate("CliText",
                                       "no command given (list, download, verify, settings, follow or sync)");
}

QString UnknownCommand(const QString& command) {
    return QCoreApplication::translate(
               "CliText", "unknown command \"%1\" (list, download, verify, settings, follow or sync)")
        .arg(command);
}

// The option comes without its value: for --colour=red ParseCommandLine passes --colour.
QString UnknownOption(const QString& option) {
    return QCoreApplication::translate("CliText", "unknown option %1").arg(option);
}

// Reached when the option is the last word of the line; one written with an equals sign has a
// value, if perhaps an empty one.
QString OptionNeedsValue(const QString& option) {
    return QCoreApplication::translate("CliText", "%1 needs a value").arg(option);
}

// The second value may be more than a command: follow's options are checked against the action
// too, which gives "--save does not go with follow list".
QString OptionNotForCommand(const QString& option, const QString& command) {
    return QCoreApplication::translate("CliText", "%1 does not go with %2").arg(option, command);
}

// For a switch written with an equals sign, such as --json=1.
QString OptionTakesNoValue(const QString& option) {
    return QCoreApplication::translate("CliText", "%1 takes no value").arg(option);
}

// Names the first argument too many; the quotes show its ends when it is empty or holds blanks.
QString ExtraArgument(const QString& argument) {
    return QCoreApplication::translate("CliText", "unexpected argument \"%1\"").arg(argument);
}

QString ListNeedsAddress() {
    return QCoreApplication::translate("CliText", "list needs an ADDRESS");
}

QString DownloadNeedsAddress() {
    return QCoreApplication::translate("CliText", "download needs an ADDRESS");
}

// Also the answer to --save with an empty value, since ParseCommandLine tests the path and not
// whether the option was there.
QString DownloadNeedsSave() {
    return QCoreApplication::translate("CliText", "download needs --save DIR");
}

QString VerifyNeedsSave() {
    return QCoreApplication::translate("CliText", "verify needs --save DIR");
}

QString NoRecordedFolder(const QString& folder) {
    return QCoreApplication::translate("CliText", "no member folder under %1 keeps a record of its files")
        .arg(folder);
}

// One translate call fills in a single number for %n, so each count has its own text and may take
// its own plural form. The second is said at zero too: 120 and 0 give "120 files checked, 0
// missing or damaged".
QString FilesChecked(int files, int problems) {
    return QCoreApplication::translate("CliText", "%n files checked", nullptr, files) + Comma() +
           QCoreApplication::translate("CliText", "%n missing or damaged", nullptr, problems);
}

// Shows the whole list as typed, not the piece that did not parse; the examples in brackets are
// there to compare it with.
QString BadAlbumList(const QString& list) {
    return QCoreApplication::translate(
               "CliText", "--albums \"%1\" is not a list of album numbers (1, 2, ... and ranges like 3-5, "
                          "comma-separated)")
        .arg(list);
}

// Covers every wrong shape after settings, from a missing value to a first word other than set.
QString SettingsArguments() {
    return QCoreApplication::translate("CliText", "settings takes nothing, or set KEY VALUE");
}

// path and why are filled in by one arg call. A second, chained call would search the path just
// put in as well, and a file name holding %2 would take the reason's place.
QString CaFileUnusable(const QString& path, const QString& why) {
    return QCoreApplication::translate("CliText", "cannot use the certificate file %1: %2").arg(path, why);
}

// One of three texts for the same fault, by where the address came from: the flag here, then the
// environment variable, then the window's stored setting. The message so points at the one to
// change.
QString BadProxy(const QString& why) {
    return QCoreApplication::translate("CliText", "--proxy is no proxy address: %1").arg(why);
}

QString BadProxyVariable(const QString& why) {
    return QCoreApplication::translate("CliText", "NORVALE_PROXY is no proxy address: %1").arg(why);
}

QString StoredProxyUnusable(const QString& why) {
    return QCoreApplication::translate("CliText", "the window's proxy setting is no proxy address: %1")
        .arg(why);
}

// About the store in the data folder; a file given with --cookies has its own text,
// CookieFileUnreadable.
QString CookieStoreUnreadable(const QString& path) {
    return QCoreApplication::translate("CliText", "cannot read the cookie store %1").arg(path);
}

// The twin of StoredRateUnreadable: the same rule for a rate, but for a value typed on the line
// and not one read from the settings.
QString BadRate(const QString& text) {
    return QCoreApplication::translate(
               "CliText", "--limit-rate \"%1\" is not a rate (bytes a second, or a number with k, M or G)")
        .arg(text);
}

// The range 1 to 64 is written into the text and taken from no constant, so it has to follow the
// limit the setting is checked against.
QString StoredStreamsUnreadable(const QString& text) {
    return QCoreApplication::translate("CliText",
                                       "the setting streams \"%1\" is neither auto nor a number 1 to 64")
        .arg(text);
}

QString StoredRateUnreadable(const QString& text) {
    return QCoreApplication::translate(
               "CliText",
               "the setting limit-rate \"%1\" is not a rate (bytes a second, or a number with k, M or G)")
        .arg(text);
}

// Given alike for an unknown action and for add or remove without an address.
QString FollowArguments() {
    return QCoreApplication::translate("CliText", "follow takes add ADDRESS, remove ADDRESS|NUMBER, or list");
}

QString FollowNeedsSave() {
    return QCoreApplication::translate("CliText", "follow add needs --save DIR");
}

QString Stopped() {
    return QCoreApplication::translate("CliText", "stopped");
}

QString FollowFromEither() {
    return QCoreApplication::translate("CliText", "--from-now and --all do not go together");
}

// Ends in a blank instead of a newline, so the answer is typed on the same line. The keys in
// brackets are part of the text: a translation has to name the ones the reader of the answer
// accepts.
QString FollowFromQuestion(const QString& address) {
    return QCoreApplication::translate("CliText",
                                       "Follow %1: download only the albums it lists from now on [Enter], or "
                                       "all its albums not downloaded yet [a]? ")
        .arg(address);
}

// Spells out what both flags mean, because such a run shows no question that would.
QString FollowFromNeeded() {
    return QCoreApplication::translate(
        "CliText", "follow add needs --from-now (only albums listed from now on) or --all (every album not "
                   "downloaded yet) when nobody is at a terminal to ask");
}

QString FollowListingFailed(const QString& address, const QString& why) {
    return QCoreApplication::translate("CliText", "%1 could not be listed, so it is not followed: %2")
        .arg(address, why);
}

// seen is handed over as n, which replaces %n and lets a translation choose the plural form. Zero
// is fine, but a negative number would leave %n standing in the text; the same goes for the other
// counts passed this way.
QString FollowedFromNow(int seen) {
    return QCoreApplication::translate(
        "CliText", "%n albums listed now are marked as seen: a sync downloads only albums listed after them",
        nullptr, seen);
}

// entry can be an address or a number, as follow remove and sync take both.
QString NotFollowed(const QString& entry) {
    return QCoreApplication::translate("CliText", "%1 is not followed (see follow list)").arg(entry);
}

QString NothingFollowed() {
    return QCoreApplication::translate("CliText",
                                       "nothing is followed yet: norvale-cli follow add ADDRESS --save DIR");
}

// Promises that the file stays untouched, so a caller that shows this must not write the list
// afterwards: that would replace entries that could not be read.
QString FollowListUnreadable(const QString& path) {
    return QCoreApplication::translate("CliText", "the follow list %1 cannot be read; it is left as it is")
        .arg(path);
}

// Takes the data folder, where FollowListUnreadable takes the path of the list itself.
QString FollowListNotSaved(const QString& dataDir) {
    return QCoreApplication::translate("CliText", "the follow list could not be written in %1").arg(dataDir);
}

// The number is said because follow remove and sync accept it in place of the address.
QString AlreadyFollowed(const QString& address, int number) {
    return QCoreApplication::translate("CliText", "already followed: %1 (number %2)")
        .arg(address)
        .arg(number);
}

QString Followed(const QString& address, const QString& save, int number) {
    return QCoreApplication::translate("CliText", "following %1 into %2 (number %3)")
        .arg(address, save)
        .arg(number);
}

QString Unfollowed(const QString& address) {
    return QCoreApplication::translate("CliText", "no longer following %1").arg(address);
}

QString NeverChecked() {
    return QCoreApplication::translate("CliText", "never");
}

// Shared by an entry's line and the summary. It ends without a colon, since only SyncEntryLine
// goes on to list titles.
QString Unlisted(int count) {
    return QCoreApplication::translate("CliText", "%n albums no longer listed", nullptr, count);
}

namespace {

// The counts beside the new ones, each said only when there are some.
QString ApartCounts(const SyncCounts& c) {
    // The result is empty when all three counts are zero; the callers test for that before they
    // add a semicolon, which would otherwise dangle. The stopped and unlisted counts are not
    // looked at here: NewCounts says the one, the callers the other.
    QStringList apart;
    // With 2 protected, 0 removed and 5 seen the result is "2 protected (no password), 5 seen when
    // followed".
    if (c.protectedAlbums > 0)
        apart << QCoreApplication::translate("CliText", "%n protected (no password)", nullptr,
                                             c.protectedAlbums);
    if (c.removed > 0)
        apart << QCoreApplication::translate("CliText", "%n removed by the site", nullptr, c.removed);
    if (c.seen > 0) apart << QCoreApplication::translate("CliText", "%n seen when followed", nullptr, c.seen);
    return apart.join(Comma());
}

QString NewCounts(const SyncCounts& c, bool checkOnly) {
    // A check-only run downloads nothing, and without a new album there is nothing to have an
    // outcome, so in both cases the text stops at the count.
    if (checkOnly || c.fresh == 0)
        return QCoreApplication::translate("CliText", "%n new albums", nullptr, c.fresh);
    // Downloaded and failed are said even at zero, so a run that got nothing shows it. With 7
    // fresh, 5 downloaded, 1 failed and 1 stopped the text is "7 new albums: 5 downloaded, 1
    // failed, 1 stopped".
    QString line =
        QCoreApplication::translate("CliText", "%n new albums", nullptr, c.fresh) + Colon() +
        QCoreApplication::translate("CliText", "%1 downloaded, %2 failed").arg(c.downloaded).arg(c.failed);
    // The outcomes are not checked against fresh; they add up to it only if the caller counted
    // them so.
    if (c.stopped > 0) line += Comma() + QCoreApplication::translate("CliText", "%1 stopped").arg(c.stopped);
    return line;
}

} // namespace

// Goes from left to right through the new albums, the counts set apart, the unlisted albums and
// the problem, with a semicolon before each group after the first. A listed entry with 3 seen
// albums and 2 unlisted ones called A and B reads "ADDRESS: 0 new albums; 3 seen when followed; 2
// albums no longer listed: A | B".
QString SyncEntryLine(const QString& address, bool listed, const SyncCounts& counts,
                      const QStringList& unlistedTitles, const QString& problem, bool checkOnly) {
    QString line = address + Colon();
    // An entry that could not be listed has no counts worth showing, so counts and titles are
    // ignored and problem is the rest of the line; with an empty one the line would end after the
    // colon.
    if (!listed) return line + problem;
    line += NewCounts(counts, checkOnly);
    if (const QString apart = ApartCounts(counts); !apart.isEmpty()) line += Semicolon() + apart;
    // The count governs the titles: with unlisted at zero they are left out even if some were
    // passed. The bar between them is not translated, and it keeps titles apart that hold commas
    // themselves.
    if (counts.unlisted > 0) {
        line += Semicolon() + Unlisted(counts.unlisted);
        if (!unlistedTitles.isEmpty()) line += Colon() + unlistedTitles.join(QStringLiteral(" | "));
    }
    // A listed entry can have a problem as well; it then follows the counts and does not replace
    // them.
    if (!problem.isEmpty()) line += Semicolon() + problem;
    return line;
}

// The two blanks at the start belong to the text and indent the line below its entry's, so a
// translation has to keep them.
QString SyncFailedAlbumLine(const QString& store, const QString& failedAlbum) {
    return QCoreApplication::translate("CliText", "  album failed: %1 %2").arg(store, failedAlbum);
}

// Takes the totals as a SyncCounts, the same type as an entry's counts, so NewCounts and
// ApartCounts serve both lines.
QString SyncSummary(int entries, int failedEntries, const SyncCounts& counts, bool checkOnly) {
    // entries is printed as given, with the failed ones not taken off: 3 entries, 1 failed and 4
    // new albums in a check-only run give "3 followed addresses checked, 1 could not be listed; 4
    // new albums".
    QString line = QCoreApplication::translate("CliText", "%n followed addresses checked", nullptr, entries);
    if (failedEntries > 0)
        line += Comma() +
                QCoreApplication::translate("CliText", "%n could not be listed", nullptr, failedEntries);
    line += Semicolon() + NewCounts(counts, checkOnly);
    if (const QString apart = ApartCounts(counts); !apart.isEmpty()) line += Semicolon() + apart;
    // Only the number is said here; the titles stand in the lines of the entries.
    if (counts.unlisted > 0) line += Semicolon() + Unlisted(counts.unlisted);
    return line;
}

QString CookieFileUnreadable(const QString& path) {
    return QCoreApplication::translate("CliText", "cannot read the cookie file %1").arg(path);
}

// The text says that the line is skipped, so the reading has to go on after it.
QString NotACookieLine(const QString& path, int line) {
    return QCoreApplication::translate("CliText", "%1:%2: not a cookie line, skipped").arg(path).arg(line);
}

QString NoNewAlbums() {
    return QCoreApplication::translate("CliText",
                                       "no new albums: every album of the list was downloaded whole before");
}

// part is a piece of the --albums list, and a hyphen in it marks a range and picks the plural
// wording. In a list of 2 albums, 7 gives "album 7 is not in the list (2 albums)" and 3-5 gives
// "albums 3-5 are not in the list (2 albums)".
QString AlbumsNotInList(const QString& part, int albums) {
    return part.contains(u'-')
               ? QCoreApplication::translate("CliText", "albums %1 are not in the list (%2 albums)")
                     .arg(part)
                     .arg(albums)
               : QCoreApplication::translate("CliText", "album %1 is not in the list (%2 albums)")
                     .arg(part)
                     .arg(albums);
}

// soft.dat is named inside the text, so a new name for the settings file has to reach this line
// and its translations.
QString SettingsNotSaved(const QString& dataDir) {
    return QCoreApplication::translate(
               "CliText", "the settings could not be saved (soft.dat in %1): the value is not kept")
        .arg(dataDir);
}

QString UnknownSettingsKey(const QString& key) {
    return QCoreApplication::translate("CliText", "unknown settings key: %1").arg(key);
}

QString RejectedValue() {
    return QCoreApplication::translate("CliText", "invalid value");
}

// Of the two ways out it names, --cookies is one that kOptions allows with every command.
QString NoLoginBrowser(const QString& address) {
    return QCoreApplication::translate(
               "CliText",
               "no login browser on the command line: unlock %1 in the window, or import its cookie with "
               "--cookies")
        .arg(address);
}

QString StorePasswordNeeded() {
    return QCoreApplication::translate("CliText",
                                       "this store is locked: it needs a password (--store-password)");
}

// Gives the number of lines and not their text, which may hold a password.
QString StorePasswordLinesUnnamed(int lines) {
    return QCoreApplication::translate(
        "CliText",
        "NORVALE_STORE_PASSWORD: %n line(s) without a store left unused (each line is STORE:PASSWORD)",
        nullptr, lines);
}

QString CookiesImported(int count) {
    return QCoreApplication::translate("CliText", "%n cookies imported", nullptr, count);
}

// An empty caption falls back to the program's name, so the brackets are not left empty:
// "[Norvale] Open it?". Caption and text are filled in together, so a %2 within the caption is not
// taken for a placeholder.
QString Question(const QString& caption, const QString& text) {
    return QStringLiteral("[%1] %2").arg(caption.isEmpty() ? QStringLiteral("Norvale") : caption, text);
}

// The argument says only yes or no, so a no by default reads the same as one given with --no.
QString Answer(bool yes) {
    return yes ? QCoreApplication::translate("CliText", "-> yes (--yes)")
               : QCoreApplication::translate("CliText", "-> no (--no)");
}

// Makes a promise about the second Ctrl-C that the signal handling has to keep.
QString Stopping() {
    return QCoreApplication::translate("CliText", "stopping (Ctrl-C again quits at once)");
}

QString OpenFolder(const QString& folder) {
    return QCoreApplication::translate("CliText", "folder: %1").arg(folder);
}

// album counts from 1; at 0 or less the album's part is left out along with its name. Without a
// scope, album 2 of 9 called X, 14 of 60 pictures and 3.2 MB/s read "album 2/9 X  14/60 pictures
// 3.2 MB/s".
QString ProgressLine(const QString& scope, int album, int albums, const QString& albumName, int picturesDone,
                     int picturesKnown, double megabytesPerSecond) {
    // The blank comes only with a scope, so a line without one does not start with a gap.
    QString line = scope.isEmpty() ? QString() : scope + u' ';
    // The name is filled in last, when no further arg call follows that could take a percent sign
    // and digit in it for a placeholder.
    if (album > 0)
        line +=
            QCoreApplication::translate("CliText", "album %1/%2 %3").arg(album).arg(albums).arg(albumName) +
            QStringLiteral("  ");
    // The arg calls bind before the plus, so they work on the picture text alone and do not search
    // the scope and album name already in line.
    return line + QCoreApplication::translate("CliText", "%1/%2 pictures  %3 MB/s")
                      .arg(picturesDone)
                      .arg(picturesKnown)
                      .arg(megabytesPerSecond, 0, 'f', 1);
}

// The decimals differ: one for the megabytes, two for the whole time, three for the download
// phase, as in "received 12.5 MB in 3.20 s; download phase 2.875 s". Plain placeholders ignore the
// locale, so the decimal mark is a point unless a translation writes %L1.
QString Received(double megabytes, double seconds, double downloadSeconds) {
    return QCoreApplication::translate("CliText", "received %1 MB in %2 s; download phase %3 s")
        .arg(megabytes, 0, 'f', 1)
        .arg(seconds, 0, 'f', 2)
        .arg(downloadSeconds, 0, 'f', 3);
}

// listed tells whether the pictures' own lines follow: the text then ends in a colon to lead into
// them, and otherwise names the flag that lists them.
QString PicturesFailed(int count, bool listed) {
    return listed ? QCoreApplication::translate("CliText", "%n pictures failed:", nullptr, count)
                  : QCoreApplication::translate("CliText", "%n pictures failed (--verbose lists them)",
                                                nullptr, count);
}

// Names the setting by its key, videos, as the settings command takes it.
QString VideosSkipped(int count) {
    return QCoreApplication::translate("CliText", "%n videos skipped (the setting videos downloads them)",
                                       nullptr, count);
}

// The commas stand inside the fragments and Comma is not used, so each fragment is translated with
// its own. Complete is said at zero too; 3, 1, 0 and 2 give "albums: 3 complete, 1 failed, 2
// protected".
QString AlbumsEnded(int complete, int failed, int removed, int locked) {
    QString line = QCoreApplication::translate("CliText", "albums: %1 complete").arg(complete);
    if (failed > 0) line += QCoreApplication::translate("CliText", ", %1 failed").arg(failed);
    if (removed > 0) line += QCoreApplication::translate("CliText", ", %1 removed").arg(removed);
    if (locked > 0) line += QCoreApplication::translate("CliText", ", %1 protected").arg(locked);
    return line;
}

// Takes the finished texts of Received and AlbumsEnded. Received has a semicolon of its own, so
// the line comes out in three parts: received, download phase, albums.
QString ReceivedAndAlbums(const QString& received, const QString& albums) {
    return received + Semicolon() + albums;
}

QString AlbumsRemoved(int count) {
    return QCoreApplication::translate("CliText", "%n albums removed by the site (never asked for again)",
                                       nullptr, count);
}

// The count is a share of the number in PicturesFailed and not a further loss: 5 failed with 2
// removed means 5 missing pictures in all.
QString PicturesRemoved(int count) {
    return QCoreApplication::translate("CliText", "%n of the failed pictures removed by the site", nullptr,
                                       count);
}

QString BigCopiesTaken(int count) {
    return QCoreApplication::translate(
        "CliText", "%n originals did not arrive and were replaced by their big copy", nullptr, count);
}

QString VideosFetched(int count) {
    return QCoreApplication::translate("CliText", "%n videos", nullptr, count);
}

// A download's words for what a sync says more briefly in ApartCounts.
QString ProtectedSkipped(int count) {
    return QCoreApplication::translate(
        "CliText", "%n protected albums skipped (no password given; --cookies can unlock them)", nullptr,
        count);
}

} // namespace CliText
