/*
 * Builds the request a download job runs on, from a list of albums, a feed or a whole listing. The
 * last two go through the plain list form, so member folder and options are filled in at one
 * place.
 */
#include "download/DownloadRequest.h"

#include "core/MemberRecord.h"
#include "download/AlbumFolder.h"

DownloadRequest MakeDownloadRequest(const std::vector<AlbumRecord>& listed, const QList<int>& chosen,
                                    const QString& saveFolder, const MemberFacts& member,
                                    const DownloadOptions& options) {
    DownloadRequest request;
    request.memberFolder = MemberFolderOf(saveFolder, member);
    request.member = member;
    request.albumsListed = static_cast<int>(listed.size());
    request.options = options;
    const QStringList folders = AlbumFolderNames(listed, options.naming);
    for (int i : chosen) {
        // Places count from 0: with 3 albums listed, 0 to 2 pass while -1 and 3 are skipped in
        // both lists, which keeps albums and albumFolders in step.
        if (i < 0 || size_t(i) >= listed.size()) continue;
        request.albums.push_back(listed[size_t(i)]);
        request.albumFolders.append(folders.value(i));
    }
    return request;
}

DownloadRequest MakeFedDownloadRequest(std::shared_ptr<AlbumFeed> feed, const QString& saveFolder,
                                       const MemberFacts& member, const DownloadOptions& options) {
    DownloadRequest request = MakeDownloadRequest({}, {}, saveFolder, member, options);
    request.feed = std::move(feed);
    return request;
}

DownloadRequest MakeDownloadRequest(const Listing& listing, const QList<int>& chosen,
                                    const QString& saveFolder, const DownloadOptions& options) {
    DownloadRequest request =
        MakeDownloadRequest(listing.albums, chosen, saveFolder, listing.member, options);
    // The record is shared only when its folder equals the one made from saveFolder; otherwise
    // request.record stays null.
    if (listing.record && listing.record->memberFolder() == request.memberFolder)
        request.record = listing.record;
    return request;
}
