// What a download is asked for and what it gives back. The front end builds the request from a listing, the
// albums chosen and the settings; the job never asks a front end for an input.
#pragma once

#include "core/AlbumList.h"
#include "core/DownloadEvents.h"
#include "core/JobKind.h"
#include "core/Listing.h"
#include "settings/DownloadOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class AlbumFeed;

struct DownloadRequest {
    static constexpr JobKind kKind = JobKind::Download;

    QString memberFolder;            // where the albums go, ends in "/"; empty: no save folder was given
    MemberFacts member;              // the "?8" naming escape prints its owner folder
    std::vector<AlbumRecord> albums; // the chosen albums, in job order
    QStringList albumFolders;        // the folder name of each chosen album (empty: none of its own)
    int albumsListed = 0;            // albums of the listing (the "?7" naming escape)
    DownloadOptions options;
    // The record the listing opened and noted its albums in, when it is this member folder's: the job uses it
    // instead of opening its own. Null: the job opens the member folder's record itself.
    std::shared_ptr<MemberRecord> record;
    // The albums come from here as the listing brings them, after those of albums (with a feed the job
    // opens the member folder's record itself: the listing still uses its own).
    std::shared_ptr<AlbumFeed> feed;
};

// A request for the albums at these places of a listing, in this order (places outside it are left out).
// Album folder names are made over the whole listing, so that one listing and one set of options always give
// an album the same folder, whichever albums are chosen.
DownloadRequest MakeDownloadRequest(const std::vector<AlbumRecord>& listed, const QList<int>& chosen,
                                    const QString& saveFolder, const MemberFacts& member,
                                    const DownloadOptions& options);
// A request whose albums come from a feed while the listing runs; the member is the listing's.
DownloadRequest MakeFedDownloadRequest(std::shared_ptr<AlbumFeed> feed, const QString& saveFolder,
                                       const MemberFacts& member, const DownloadOptions& options);
// The same from a whole listing, whose record goes with the request when it is the member folder's.
DownloadRequest MakeDownloadRequest(const Listing& listing, const QList<int>& chosen,
                                    const QString& saveFolder, const DownloadOptions& options);

enum class DownloadEnding : int {
    Completed,     // ran to its end (also with nothing chosen)
    NoSaveFolder,  // "请先设置保存路径"
    BadSaveFolder, // the member folder could not be made
    Stopped,       // a stop ended it
    // The member folder's record is another member's (a store of another domain, a folder copied in): the
    // job left it and the folder alone.
    OtherMembersFolder,
};

struct DownloadResult {
    DownloadEnding ending = DownloadEnding::Completed;
    QList<AlbumOutcome> albums; // every album the job began, as it ended, in job order
    QStringList failedPictures; // address and cause of each picture or page that failed
    int videosSkipped = 0;      // videos found and left out (the option "下载视频" is off, or no address)
    int videosFetched = 0;      // videos that arrived (with the list option: written to the lists)
    int picturesHandedOn = 0;   // pictures downloaded, or written to the download-manager lists
    int bigCopiesTaken = 0;     // originals that did not arrive, replaced by their big copy
    int picturesRemoved = 0;    // of the failed pictures, the ones the photo host no longer has
};
