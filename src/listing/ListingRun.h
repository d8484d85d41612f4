// One listing as it runs: where it reports and asks, its stop, and the albums found so far under unique
// names. Both layouts' readers add each album they find through it.
#pragma once

#include "core/AlbumList.h"
#include "core/Listing.h"
#include "core/SkipTitles.h"
#include "core/StopToken.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

class JobQuestions;
class ListEvents;
class MemberRecord;

class ListingRun {
public:
    ListingRun(const ListRequest& request, ListEvents& events, JobQuestions& questions, StopToken stop);

    ListEvents& events;
    JobQuestions& questions;
    const StopToken stop;

    bool stopped() const { return stop.stopRequested(); }
    // The member's name as its page gives it: cleaned and fitted to a folder name.
    void setOwner(QString owner);
    const QString& owner() const { return m_owner; }
    // Adds the album under a unique name, marked when the member folder's record holds it, and reports it at
    // once, so the grid fills while pages are read. The record is opened with the first album (the owner is
    // known by then).
    void add(const AlbumRecord& album);
    // The listing as it ends: the albums found, the member's folders, and the record, which now notes what
    // was listed.
    Listing finish(const QString& address);
    int count() const { return AlbumCount(m_albums); }
    // Reports a busy site's wait.
    void busyWait(int seconds);
    // Reports a list page taken: the albums so far, the page, and the pages the site gives (0: not known).
    void pageRead(int page, int lastPage);
    // The last list page taken (0: none yet): a listing cut short failed on the one after it.
    int lastPageRead() const { return m_lastPageRead; }
    // Before list page `page` is read: why the listing stops here, when it has read as many pages or found as
    // many albums as any real store holds (a store whose pages never end); empty otherwise.
    QString boundReached(const QString& pageUrl, int page) const;
    // Whether the listing stopped at that bound: no page failed.
    bool stoppedAtBound() const { return m_stoppedAtBound; }

private:
    void openRecord();
    // A complete album that lists more pictures now is new again, in the record too.
    void markGrown(const QString& albumId);

    QString m_saveFolder;
    QString m_memberKey; // whose albums these are (MemberKeyOf the address)
    SkipTitles m_skipTitles;
    bool m_keepRecord = false;
    bool m_warmUp = false; // the picture host's connection is still to be opened
    int m_lastPageRead = 0;
    mutable bool m_stoppedAtBound = false;
    QString m_owner;
    AlbumList m_albums;
    // The member folder's record and its complete albums (with the count each was listed with), read when the
    // first album comes.
    bool m_recordOpened = false;
    std::shared_ptr<MemberRecord> m_record;
    QHash<QString, int32_t> m_complete;
    QSet<QString> m_removed; // albums the site said no longer exist
};

// Far above any real store: past them a listing is cut, whatever the store's pages announce.
constexpr int LISTING_MAX_PAGES = 2000;
constexpr int LISTING_MAX_ALBUMS = 200000;

// A folder text as a listing leaves it: cleaned, and ending in "/" unless empty.
QString FinishFolderText(QString text);
