// The listing's side of "download": its events go on to the command line's, and the albums to download go
// into a feed as the list is read (in the order --albums gives, without those --new-only leaves out), so that
// the download begins with the first of them. Pages are handed on whole: a page's albums begin together.
#pragma once

#include "cli/AlbumSelection.h"
#include "core/ListEvents.h"
#include "core/Listing.h"
#include "download/ListedAlbums.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class CliJobEvents;

class ListingFeed : public ListEvents {
public:
    // selection: the --albums list (null: every album); newOnly: leave out the albums the member folder's
    // record holds, and notice albums. The folder names follow the naming rules over the whole listing.
    ListingFeed(CliJobEvents& out, const AlbumSelection* selection, bool newOnly, const NamingRules& naming);
    const std::shared_ptr<AlbumFeed>& feed() const { return m_albums.feed(); }
    // The member as the listing found it with its first album (empty until then).
    MemberFacts member() const;
    // After the listing ended: how many albums were chosen.
    int chosen() const { return m_albums.chosen(); }

    void stageChanged(const QString& text) override;
    void detailChanged(const QString& text) override;
    void problem(const QString& text) override;
    void notice(const QString& text) override;
    void detailedNotice(const QString& text, const QString& details) override;
    QString failureWords(const QString& failure) const override;
    void listingStarted() override;
    void albumListed(const AlbumRecord& album) override;
    void memberKnown(const MemberFacts& member, MemberRecord* record) override;
    void listPageRead(int albums, int page, int lastPage) override;
    void listingEnded(const Listing& listing) override;

private:
    // The albums chosen among those listed so far go into the feed; ended: the listing ended with them.
    void handOn(bool ended);

    CliJobEvents& m_out;
    const bool m_newOnly;
    ListedAlbums m_albums;
    std::optional<AlbumSelection::Walk> m_walk; // none: every album, in list order (listing thread only)
    int m_nextListed = 0;                       // without a selection: the next album to look at
    mutable std::mutex m_lock;
    MemberFacts m_member;
};
