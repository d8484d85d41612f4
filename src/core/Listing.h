// What a listing is asked for and what it gives back: the albums of a member (or store) in order, and what a
// download needs to know of the member.
#pragma once

#include "core/AlbumList.h"
#include "core/JobKind.h"

#include <QString>

#include <memory>
#include <vector>

class MemberRecord;

struct ListRequest {
    static constexpr JobKind kKind = JobKind::Listing;
    QString address; // as the user gave it (trimmed by the job)
    QString
        saveFolder; // where the member's folder is looked for, to mark albums downloaded whole; may be empty
    QString skipTitles = {}; // "|"-separated words of notice albums' titles (the setting "skip-titles")
    bool keepRecord = false; // the member folder's record is made when there is none (a followed address)
    // A download of the listed albums follows at once: the picture host's connection is opened while the list
    // is read.
    bool downloadFollows = false;
};

// The member's folders under a save folder: cleaned, each ending in "/" unless empty.
struct MemberFacts {
    QString ownerFolder; // the member or store, from its page
    QString subFolder;   // a further level some listings give; empty for the photo site
};

// The member folder of a save folder and a listing's member: where a download puts its albums; empty when no
// save folder is given.
QString MemberFolderOf(const QString& saveFolder, const MemberFacts& member);

struct Listing {
    QString address; // the address listed, trimmed
    std::vector<AlbumRecord> albums;
    MemberFacts member;
    // Why a page could not be read ("host: cause"), empty when every page the listing needed was read: with
    // albums the list was cut short.
    QString failure;
    // Why the store itself showed no albums (left locked, suspended, a removed album); empty otherwise.
    QString reason;
    bool addressRefused = false; // the address is no address of the photo site: nothing was fetched
    bool stopped = false;        // a stop ended it
    // The member folder's record as the listing opened it, handed on to what follows (a download, a sync's
    // check): the listing has noted in it what it listed. Null when the save folder keeps none. Used by one
    // thread at a time.
    std::shared_ptr<MemberRecord> record;
};
