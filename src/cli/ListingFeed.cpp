#include "cli/ListingFeed.h"

#include "cli/CliJobEvents.h"
#include "download/AlbumFeed.h"

ListingFeed::ListingFeed(CliJobEvents& out, const AlbumSelection* selection, bool newOnly,
                         const NamingRules& naming)
    : m_out(out), m_feed(std::make_shared<AlbumFeed>()), m_newOnly(newOnly), m_namer(naming) {
    if (selection) m_walk.emplace(*selection);
}

ListingFeed::~ListingFeed() = default;

MemberFacts ListingFeed::member() const {
    std::lock_guard guard(m_lock);
    return m_member;
}

int ListingFeed::chosen() const {
    std::lock_guard guard(m_lock);
    return m_chosen;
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
    std::lock_guard guard(m_lock);
    m_listed.push_back(album);
    m_folders.append(m_namer.next(album));
}

void ListingFeed::memberKnown(const MemberFacts& member) {
    m_out.memberKnown(member);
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
    m_feed->close(static_cast<int>(listing.albums.size()));
}

bool ListingFeed::wanted(int index) const {
    const AlbumRecord& r = m_listed[size_t(index)];
    return !(m_newOnly && (r.complete || r.ignored || r.removed));
}

void ListingFeed::handOn(bool ended) {
    std::vector<AlbumRecord> albums;
    QStringList folders;
    bool last = ended;
    {
        std::lock_guard guard(m_lock);
        const int listed = static_cast<int>(m_listed.size());
        const auto take = [&](int i) {
            if (!wanted(i)) return;
            albums.push_back(m_listed[size_t(i)]);
            folders.append(m_folders[i]);
        };
        if (m_walk) {
            for (int i = m_walk->next(listed, ended); i >= 0; i = m_walk->next(listed, ended))
                take(i);
            last = last || m_walk->done();
        } else {
            for (; m_nextListed < listed; ++m_nextListed)
                take(m_nextListed);
        }
        m_chosen += static_cast<int>(albums.size());
    }
    if (!albums.empty() || last) m_feed->add(albums, folders, last);
}
