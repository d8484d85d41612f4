// The demo fixture with a download job's own state beside the shared job state.
#pragma once

#include "DemoFixture.h"
#include "download/DownloadJobState.h"

#include <memory>

class DownloadFixture : public DemoFixture {
protected:
    std::unique_ptr<DownloadJobState> downloadJob;

    void startSite(const DemoOptions& options = {}) {
        DemoFixture::startSite(options);
        if (state && host) downloadJob = std::make_unique<DownloadJobState>(*state, *host);
    }
    void TearDown() override {
        if (state) state->waitForJobs();
        downloadJob.reset();
        DemoFixture::TearDown();
    }
};
