#include "cli/ListingFeed.h"

#include "cli/CliJobEvents.h"

ListingFeed::ListingFeed(CliJobEvents& out, const AlbumSelection* selection, bool newOnly,
                         const NamingRules& naming)
    : m_out(out), m_newOnly(newOnly), m_albums(naming) {
    if (selection) m_walk.emplace(*selection);
}

MemberFacts ListingFeed::member() const {
    std::lock_guard guard(m_lock);
    return m_member;
}

void ListingFeed::stageChanged(const QString& text) {
    m_out.listingStage(text);
}

void ListingFeed::detailChanged(const QString& text) {
    m_out.detailChanged(text);
}

void ListingFeed::problem(const QString& text) {
    m_out.problem(text);
}

void ListingFeed::notice(const QString& text) {
    m_out.notice(text);
}

void ListingFeed::detailedNotice(const QString& text, const QString& details) {
    m_out.detailedNotice(text, details);
}

QString ListingFeed::failureWords(const QString& failure) const {
    return m_out.failureWords(failure);
}

void ListingFeed::listingStarted() {
    m_out.listingStarted();
}

void ListingFeed::albumListed(const AlbumRecord& album) {
    m_out.albumListed(album);
    m_albums.listed(album);
}

void ListingFeed::memberKnown(const MemberFacts& member, MemberRecord* record) {
    m_out.memberKnown(member, record);
    std::lock_guard guard(m_lock);
    m_member = member;
}

void ListingFeed::listPageRead(int albums, int page, int lastPage) {
    m_out.listPageRead(albums, page, lastPage);
    handOn(false);
}

void ListingFeed::listingEnded(const Listing& listing) {
    m_out.listingEnded(listing);
    handOn(true);
    feed()->close(static_cast<int>(listing.albums.size()));
}

void ListingFeed::handOn(bool ended) {
    m_albums.handOn(ended,
                    [&](const std::vector<AlbumRecord>& listed, bool end, QList<int>& places, bool& last) {
                        const int count = static_cast<int>(listed.size());
                        const auto take = [&](int i) {
                            const AlbumRecord& r = listed[size_t(i)];
                            if (!(m_newOnly && (r.complete || r.ignored || r.removed))) places.append(i);
                        };
                        if (m_walk) {
                            for (int i = m_walk->next(count, end); i >= 0; i = m_walk->next(count, end))
                                take(i);
                            last = last || m_walk->done();
                        } else {
                            for (; m_nextListed < count; ++m_nextListed)
                                take(m_nextListed);
                        }
                    });
}
