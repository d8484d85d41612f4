// What the list job reports while it runs. Every event does nothing unless a sink wants it.
#pragma once

#include "core/AlbumList.h"
#include "core/JobTexts.h"

struct Listing;
struct MemberFacts;
class MemberRecord;

class ListEvents : public virtual JobTexts {
public:
    // A listing started; each album as it is found (named for its row); a list page was taken: the albums so
    // far, the page, the pages the site gives (0: not known), for a running count.
    virtual void listingStarted() {}
    virtual void albumListed(const AlbumRecord& album) { (void)album; }
    // The member's folders as the listing ends with them, said once before its first album is, with the
    // member folder's record the listing opened (null: none), to be read during this call only.
    virtual void memberKnown(const MemberFacts& member, MemberRecord* record) { (void)member, (void)record; }
    virtual void listPageRead(int albums, int page, int lastPage) {
        (void)albums, (void)page, (void)lastPage;
    }
    // The listing ended with what it found (not for an address refused before anything was fetched).
    virtual void listingEnded(const Listing& listing) { (void)listing; }
};
