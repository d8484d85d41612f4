#include "listing/ListingRun.h"

#include "core/CompleteAlbums.h"
#include "core/ListEvents.h"
#include "core/MemberRecord.h"
#include "net/HttpFetch.h"
#include "site/StoreAddress.h"
#include "text/CleanFileName.h"

#include <QDateTime>
#include <QDir>
#include <QUrl>

ListingRun::ListingRun(const ListRequest& request, ListEvents& events, JobQuestions& questions,
                       StopToken stop)
    : events(events), questions(questions), stop(std::move(stop)), m_saveFolder(request.saveFolder),
      m_memberKey(MemberKeyOf(request.address.trimmed())), m_skipTitles(request.skipTitles),
      m_keepRecord(request.keepRecord), m_warmUp(request.downloadFollows) {}

QString FinishFolderText(QString text) {
    CleanFileName(text, false);
    if (!text.isEmpty() && !text.endsWith(u'/')) text += u'/';
    return text;
}

void ListingRun::setOwner(QString owner) {
    CleanFileName(owner, true);
    // A page title has no length limit; a folder name has.
    m_owner = FitNameBytes(owner, QString());
}

void ListingRun::add(const AlbumRecord& album) {
    if (!m_recordOpened) {
        m_recordOpened = true;
        openRecord();
        events.memberKnown({FinishFolderText(m_owner), QString()}, m_record.get());
    }
    AlbumRecord marked = album;
    if (marked.albumId.isEmpty()) marked.albumId = AlbumIdOf(marked.address);
    const auto known = marked.albumId.isEmpty() ? m_complete.cend() : m_complete.constFind(marked.albumId);
    marked.complete = known != m_complete.cend();
    // An album that gained pictures since it was downloaded whole is new again: only what it lacks is
    // fetched.
    if (marked.complete && *known >= 0 && marked.pictureCount > *known) {
        marked.complete = false;
        markGrown(marked.albumId);
    }
    marked.ignored = m_skipTitles.skips(marked.name);
    marked.removed = !marked.albumId.isEmpty() && m_removed.contains(marked.albumId);
    // The covers come from the pictures' host: its handshakes overlap the rest of the list and the first
    // album pages, as soon as an album to download is seen.
    if (m_warmUp && !marked.complete && !marked.ignored && !marked.coverAddress.isEmpty()) {
        m_warmUp = false;
        WarmUpConnection(marked.coverAddress);
    }
    const int count = AddAlbum(m_albums, marked);
    events.albumListed(CutAlbumNameForRow(m_albums, count - 1));
}

void ListingRun::markGrown(const QString& albumId) {
    if (!m_record) return;
    // At once, not at the listing's end: a download that began meanwhile may make it complete again.
    bool written = m_record->begin();
    written = m_record->setState(albumId, AlbumState::Partial, QDateTime::currentSecsSinceEpoch()) && written;
    written = m_record->commit() && written;
    if (!written) events.problem(RecordNotWrittenText(m_record->memberFolder(), m_record->error()));
}

QString ListingRun::boundReached(const QString& pageUrl, int page) const {
    if (page <= LISTING_MAX_PAGES && count() < LISTING_MAX_ALBUMS) return {};
    m_stoppedAtBound = true;
    return QUrl(pageUrl).host() +
           QStringLiteral(": more than %1 list pages or %2 albums; the listing stops there")
               .arg(LISTING_MAX_PAGES)
               .arg(LISTING_MAX_ALBUMS);
}

void ListingRun::busyWait(int seconds) {
    events.detailChanged(BusyWaitText(seconds));
}

void ListingRun::pageRead(int page, int lastPage) {
    m_lastPageRead = page;
    events.listPageRead(count(), page, lastPage >= page ? lastPage : 0);
}

void ListingRun::openRecord() {
    const QString folder = MemberFolderOf(m_saveFolder, {FinishFolderText(m_owner), QString()});
    if (folder.isEmpty()) return;
    if (m_keepRecord) QDir().mkpath(folder);
    auto record = std::make_shared<MemberRecord>(folder);
    if (!record->open(m_keepRecord)) {
        if (record->unreadable()) {
            events.problem(RecordUnreadableText(folder)); // nothing it holds counts, and it is left as it is
            return;
        }
        for (const QString& id : ReadCompleteAlbums(folder)) // a folder no version since has downloaded into
            m_complete.insert(id, -1);
        return;
    }
    if (!record->setAsidePath().isEmpty()) events.notice(RecordSetAsideText(record->setAsidePath()));
    // Another member's record says nothing of these albums, and is not written over.
    if (const QString held = record->member(); !held.isEmpty() && !SameMember(held, m_memberKey)) {
        events.problem(RecordOfAnotherMemberText(folder, held));
        return;
    }
    m_record = std::move(record);
    m_complete = m_record->completeAlbumCounts();
    m_removed = m_record->removedAlbums();
}

Listing ListingRun::finish(const QString& address) {
    // A member folder that keeps a record learns which albums were listed, and when.
    if (m_record && !m_albums.records.empty()) {
        const int64_t now = QDateTime::currentSecsSinceEpoch();
        bool written = m_record->begin();
        if (m_record->member().isEmpty()) written = m_record->setMember(m_memberKey) && written;
        for (const AlbumRecord& r : m_albums.records)
            if (!r.albumId.isEmpty())
                written = m_record->noteListed(r.albumId, r.name, r.pictureCount, now) && written;
        written = m_record->commit() && written;
        if (!written) events.problem(RecordNotWrittenText(m_record->memberFolder(), m_record->error()));
    }
    Listing listing;
    listing.address = address;
    listing.albums = std::move(m_albums.records);
    ClearAlbums(m_albums);
    listing.member = {FinishFolderText(m_owner), QString()}; // as memberKnown said it
    listing.record = std::move(m_record);
    return listing;
}
