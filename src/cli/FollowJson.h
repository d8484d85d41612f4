// The output of "follow list" and "sync": a row or a JSON object per followed entry, and the sync's summary.
#pragma once

#include <QString>

struct FollowEntry;
struct FollowSync;

// "NUMBER<TAB>ADDRESS<TAB>SAVE<TAB>ALBUMS<TAB>COMPLETE<TAB>NEW<TAB>UNLISTED<TAB>LAST CHECKED<TAB>PROBLEM"
QString FollowEntryRow(int number, const FollowEntry& entry);
QString FollowEntryJson(int number, const FollowEntry& entry);

struct SyncTotals {
    int entries = 0, failedEntries = 0, fresh = 0, downloaded = 0, failed = 0, unlisted = 0;
    bool checkOnly = false;
    int exitStatus = 0;
};
QString SyncEntryJson(int number, const FollowSync& sync, int exitStatus, bool checkOnly);
QString SyncSummaryJson(const SyncTotals& totals);
