#include "listing/ListingRun.h"

#include "core/CompleteAlbums.h"
#include "core/JobEvents.h"
#include "core/MemberRecord.h"
#include "net/HttpFetch.h"
#include "text/CleanFileName.h"

#include <QDateTime>
#include <QDir>

ListingRun::ListingRun(const ListRequest& request, JobEvents& events, JobQuestions& questions,
                       const std::atomic<uint8_t>& stop)
    : events(events), questions(questions), stop(stop), m_saveFolder(request.saveFolder),
      m_skipTitles(request.skipTitles), m_keepRecord(request.keepRecord), m_warmUp(request.downloadFollows) {}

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
    if (!m_completeLoaded) {
        m_completeLoaded = true;
        const QString folder = MemberFolderOf(m_saveFolder, {FinishFolderText(m_owner), QString()});
        m_complete = folder.isEmpty() ? QSet<QString>() : CompleteAlbumsOf(folder);
    }
    AlbumRecord marked = album;
    if (marked.albumId.isEmpty()) marked.albumId = AlbumIdOf(marked.address);
    marked.complete = !marked.albumId.isEmpty() && m_complete.contains(marked.albumId);
    marked.ignored = m_skipTitles.skips(marked.name);
    // The covers come from the pictures' host: its handshakes overlap the rest of the list and the first
    // album pages, as soon as an album to download is seen.
    if (m_warmUp && !marked.complete && !marked.ignored && !marked.coverAddress.isEmpty()) {
        m_warmUp = false;
        WarmUpConnection(marked.coverAddress);
    }
    const int count = AddAlbum(m_albums, marked);
    events.albumListed(CutAlbumNameForRow(m_albums, count - 1));
}

void ListingRun::busyWait(int seconds) {
    events.detailChanged(BusyWaitText(seconds));
}

void ListingRun::pageRead(int page, int lastPage) {
    events.listPageRead(count(), page, lastPage >= page ? lastPage : 0);
}

Listing ListingRun::finish(const QString& address) {
    // A member folder that keeps a record learns which albums were listed, and when.
    const QString folder = MemberFolderOf(m_saveFolder, {FinishFolderText(m_owner), QString()});
    if (!folder.isEmpty() && !m_albums.records.empty()) {
        MemberRecord record(folder);
        if (m_keepRecord) QDir().mkpath(folder);
        if (record.open(m_keepRecord)) {
            const int64_t now = QDateTime::currentSecsSinceEpoch();
            record.begin();
            for (const AlbumRecord& r : m_albums.records)
                if (!r.albumId.isEmpty()) record.noteListed(r.albumId, r.name, r.pictureCount, now);
            record.commit();
        }
    }
    Listing listing;
    listing.address = address;
    listing.albums = std::move(m_albums.records);
    ClearAlbums(m_albums);
    listing.member = {FinishFolderText(m_owner), QString()};
    return listing;
}
