// Job events nobody shows: every event does nothing. A job run in the background derives from it and keeps
// only the events it wants.
#pragma once

#include "core/JobEvents.h"

class SilentJobEvents : public JobEvents {
public:
    void stageChanged(const QString&) override {}
    void detailChanged(const QString&) override {}
    void problem(const QString&) override {}
    void notice(const QString&) override {}
    void listingStarted() override {}
    void albumListed(const AlbumRecord&) override {}
    void listingEnded(const Listing&) override {}
    void downloadStarted(const DownloadStart&) override {}
    void progress(const DownloadProgress&, const QString&) override {}
    void albumFinished(const AlbumOutcome&) override {}
    void poolFinished(int, int) override {}
    void downloadEnded(const DownloadEnd&) override {}
};
