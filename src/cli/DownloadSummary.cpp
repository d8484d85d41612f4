/*
 * Turns the results of a download run into counts, one exit status and the closing lines on
 * standard error. The counts are worked out from the ended albums each time they are asked for, so
 * they are right only once the caller has filled the fields. PrintSummary and exitStatus read the
 * same fields independently: printing neither changes the summary nor affects the status.
 */
#include "cli/DownloadSummary.h"

#include "cli/CliTexts.h"
#include "cli/ExitStatus.h"
#include "cli/Terminal.h"
#include "net/TransferFailure.h"

#include <algorithm>

int DownloadSummary::albumsThatEnded(AlbumOutcome::End end) const {
    return static_cast<int>(
        std::count_if(ended.begin(), ended.end(), [end](const AlbumOutcome& o) { return o.end == end; }));
}

int DownloadSummary::picturesHandedOn() const {
    int n = 0;
    for (const AlbumOutcome& o : ended)
        n += o.pictures;
    return n;
}

int DownloadSummary::picturesArrived() const {
    int n = 0;
    for (const AlbumOutcome& o : ended)
        n += o.arrived;
    return n;
}

int DownloadSummary::exitStatus() const {
    // The first cause that holds wins, so the order of these tests is the ranking. A stopped run
    // with failed pictures gives 1, failed pictures beside a cut list give 3, and a cut list
    // beside protected albums gives 5.
    if (!ranToEnd) return kExitEndedEarly;
    if (!failedPictures.isEmpty()) return kExitPicturesFailed;
    if (listCutShort) return kExitListCutShort;
    if (albumsThatEnded(AlbumOutcome::End::Protected) > 0) return kExitProtectedSkipped;
    return kExitDone;
}

void PrintSummary(const DownloadSummary& s, bool verbose) {
    using End = AlbumOutcome::End;
    // The size is passed on in units of 1024 * 1024 bytes, so 5242880 bytes become 5.0.
    ErrorLine(CliText::ReceivedAndAlbums(
        CliText::Received(double(s.bytes) / (1024.0 * 1024.0), s.seconds, s.downloadSeconds),
        CliText::AlbumsEnded(s.albumsThatEnded(End::Complete), s.albumsThatEnded(End::Failed),
                             s.albumsThatEnded(End::Removed), s.albumsThatEnded(End::Protected))));
    if (!s.failedPictures.isEmpty()) {
        ErrorLine(CliText::PicturesFailed(static_cast<int>(s.failedPictures.size()), verbose));
        if (verbose)
            for (const QString& f : s.failedPictures)
                ErrorLine(QStringLiteral("  ") + f);
        // A certificate or a proxy fails every picture alike: what helps is said once.
        QStringList hints;
        // Hints are gathered from every failure even when not verbose. Forty failures with the
        // same hint add one line, and a failure without a hint adds none.
        for (const QString& f : s.failedPictures)
            if (const QString hint = CommandLineHint(f); !hint.isEmpty() && !hints.contains(hint))
                hints << hint;
        for (const QString& hint : std::as_const(hints))
            ErrorLine(hint);
    }
    if (s.videosFetched > 0) ErrorLine(CliText::VideosFetched(s.videosFetched));
    if (s.bigCopiesTaken > 0) ErrorLine(CliText::BigCopiesTaken(s.bigCopiesTaken));
    if (const int removed = s.albumsThatEnded(AlbumOutcome::End::Removed); removed > 0)
        ErrorLine(CliText::AlbumsRemoved(removed));
    if (s.picturesRemoved > 0) ErrorLine(CliText::PicturesRemoved(s.picturesRemoved));
    for (const AlbumOutcome& o : s.ended)
        if (o.countedOnList >= 0) ErrorLine(o.causeDetail); // a list's count out of date, said by the job
    if (s.videosSkipped > 0) ErrorLine(CliText::VideosSkipped(s.videosSkipped));
    if (const int locked = s.albumsThatEnded(AlbumOutcome::End::Protected); locked > 0)
        ErrorLine(CliText::ProtectedSkipped(locked));
}
