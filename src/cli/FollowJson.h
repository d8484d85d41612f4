// The output of "follow list" and "sync": a row or a JSON object per followed entry, and the sync's summary.
#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringList>

struct FollowEntry;
struct FollowSync;

// "NUMBER<TAB>ADDRESS<TAB>SAVE<TAB>ALBUMS<TAB>COMPLETE<TAB>NEW<TAB>UNLISTED<TAB>LAST CHECKED<TAB>PROBLEM<TAB>
// FOLLOWED", FOLLOWED being "all" or "from-now DATE".
QString FollowEntryRow(int number, const FollowEntry& entry);
QString FollowEntryJson(int number, const FollowEntry& entry);

#include "follow/FollowSync.h"

struct SyncTotals {
    int entries = 0, failedEntries = 0;
    SyncCounts counts;
    QJsonArray failedAlbums;    // every entry's, as its line gives them
    QStringList unlistedAlbums; // the titles of every entry's unlisted albums
    bool checkOnly = false;
    int exitStatus = 0;
};
// Each failed album of the sync as an object: store, title, address, cause.
QJsonArray FailedAlbumsJson(const QString& store, const FollowSync& sync);
QString SyncEntryJson(int number, const FollowSync& sync, int exitStatus, bool checkOnly);
QString SyncSummaryJson(const SyncTotals& totals);
