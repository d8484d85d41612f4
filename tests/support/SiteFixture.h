// The demo site on 127.0.0.1 with a job runner, settings on a temporary data folder and recording events:
// what every job test starts from. The site's hosts are set for both layouts (classic member pages and
// today's stores) and put back when the test ends.
#pragma once

#include "DemoSiteFixture.h"
#include "RecordingJobEvents.h"
#include "core/JobRunner.h"
#include "core/Listing.h"
#include "download/DownloadJob.h"
#include "download/DownloadRequest.h"
#include "listing/ListJob.h"
#include "net/CookieStore.h"
#include "settings/Settings.h"

#include <initializer_list>
#include <memory>

// Option bits with these options on.
inline DownloadOptionBits Options(std::initializer_list<DownloadOption> on) {
    DownloadOptionBits bits;
    for (DownloadOption o : on)
        bits.set(o, true);
    return bits;
}

class SiteFixture : public DemoSiteFixture {
protected:
    std::unique_ptr<JobRunner> runner;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<RecordingJobEvents> events;
    Listing listing;       // the last listing of list()
    DownloadResult result; // the last download of download()

    // Starts the site with the options, points the photo site's hosts at it, loads the settings.
    void startSite(const DemoOptions& options = {}) {
        DemoSiteFixture::startSite(options);
        runner = std::make_unique<JobRunner>();
        settings = std::make_unique<SettingsStore>(dataDir.path() + "/");
        settings->load();
        events = std::make_unique<RecordingJobEvents>();
        CookieStore::Shared().clear();
    }
    // The option bits and the number of pictures in transfer at once.
    void setOptions(DownloadOptionBits options, int threads = 4) {
        settings->setOptionBits(options);
        settings->changeDownloadLimits([&](DownloadLimits& l) { l.threads = threads; });
    }

    QString save() const { return dataDir.path() + "/save"; }

    // Lists the address (the demo member's own by default) as a job of the runner, as the front ends do, and
    // waits for it; albums downloaded whole into save() are marked.
    const Listing& list(const QString& address = {}) {
        const ListRequest request{address.isEmpty() ? site->memberListAddress() : address, save()};
        listing = runner->start(request, *events, *events).result();
        return listing;
    }
    // A request for these albums of the last listing, into save(), with the settings as they are now.
    DownloadRequest request(const QList<int>& albums) const {
        return MakeDownloadRequest(listing.albums, albums, save(), listing.member,
                                   settings->downloadOptions());
    }
    // Downloads these albums of the last listing as a job of the runner, and waits for it.
    const DownloadResult& download(const QList<int>& albums) { return runDownload(request(albums)); }
    const DownloadResult& runDownload(const DownloadRequest& r) {
        result = runner->start(r, *events, *events).result();
        return result;
    }
    // The stop button: every job of the runner (from any thread, a job's events included).
    void stopJobs() { runner->stopAll(); }
    // The albums of a download as they ended, the last one last.
    QList<AlbumOutcome> outcomes() const {
        std::lock_guard g(events->lock);
        return events->albums;
    }

    void TearDown() override {
        runner.reset(); // stops its jobs and waits for them
        events.reset();
        settings.reset();
        DemoSiteFixture::TearDown();
        CookieStore::Shared().clear();
    }
};
