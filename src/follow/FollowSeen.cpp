/*
 * Marks the listed albums' ids as seen in one begin, markSeen, commit sequence, and reports a
 * count only when all three succeed. Duplicate ids count once.
 */
#include "follow/FollowSeen.h"

#include "core/MemberRecord.h"

#include <QSet>

int MarkListedAsSeen(MemberRecord& record, const std::vector<AlbumRecord>& albums, int64_t now,
                     QString& why) {
    QSet<QString> ids;
    for (const AlbumRecord& r : albums)
        if (!r.albumId.isEmpty()) ids.insert(r.albumId);
    bool written = record.begin();
    written = record.markSeen(ids, now) && written;
    // commit stands first in the condition so that it runs even after an earlier step failed.
    if (!(record.commit() && written)) {
        why = RecordNotWrittenText(record.memberFolder(), record.error());
        return -1;
    }
    return int(ids.size());
}
