// The addresses the user follows (stores, categories, collections, searches), each with its save folder and
// what the last check found: "follow.json" in the data folder, changed under the data folder's lock and
// written through a temporary file, so the window and a command line never lose each other's changes.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

constexpr const char* FOLLOW_LIST_FILE_NAME = "follow.json";

struct FollowEntry {
    QString address; // as added, trimmed
    QString save;    // the save folder its albums go to
    // What it was followed with: every album not complete is new, or only those listed after followedAt
    // (the albums listed then are marked as seen in the member folder's record). An entry of a list written
    // before the choice existed was followed with all.
    bool fromNow = false;
    int64_t followedAt = 0; // seconds since 1970; 0: not known
    // Followed from now on with no listing at hand: its first check marks what it lists as seen.
    bool seenPending = false;
    // What the last check (or sync) found.
    int64_t lastChecked = 0;    // seconds since 1970; 0: never checked
    int albums = 0;             // albums listed
    int complete = 0;           // of those, downloaded whole
    int fresh = 0;              // of those, new: neither downloaded whole nor a notice album
    int unlisted = 0;           // albums of the member folder's record no longer listed (whole-store entries)
    int protectedAlbums = 0;    // of those listed, protected ones no password opened: never new
    int removed = 0;            // of those listed, albums the site said no longer exist: never new
    int seen = 0;               // of those listed, albums listed when it was followed from now on: never new
    QString problem;            // why the last check did not read every page; empty when it did
    QStringList unlistedAlbums; // the titles of the unlisted albums
    QStringList failedAlbums;   // the last download's failed albums, each "TITLE (ADDRESS): CAUSE"
};

// The list as the file holds it; an absent file is an empty list. False (entries empty) when the file is
// there but cannot be read as a follow list: nothing may then write over it.
bool ReadFollowList(const QString& dataDir, QList<FollowEntry>& entries);
// Runs change on the list as the file holds it now and writes it when change returns true. False when the
// file could not be read or written.
bool ChangeFollowList(const QString& dataDir, const std::function<bool(QList<FollowEntry>&)>& change);

// Whether two addresses name the same list: scheme, host case and a trailing "/" aside.
bool SameFollowAddress(const QString& a, const QString& b);
// The entry an argument names: its number in the list (from 1) or its address; -1 for none.
int FindFollowed(const QList<FollowEntry>& entries, const QString& addressOrNumber);
// Why an address cannot be followed (not the photo site's, or one album); empty when it can.
QString FollowAddressProblem(const QString& address);
// Why an entry as the list holds it (a hand-edited file) cannot be synced: its address, or a save folder that
// is empty or not absolute; empty when it can.
QString FollowEntryProblem(const FollowEntry& entry);
