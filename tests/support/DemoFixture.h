// A job state on a temporary data folder, a recording host, and the demo site the hosts point at.
#pragma once

#include "DemoSite.h"
#include "RecordingJobHost.h"
#include "core/JobState.h"
#include "net/CookieStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

class DemoFixture : public ::testing::Test {
protected:
    QTemporaryDir dataDir;
    std::unique_ptr<DemoSite> site;
    std::unique_ptr<JobState> state;
    std::unique_ptr<RecordingJobHost> host;

    // Starts the site with the options, points the main host at it, loads the settings.
    void startSite(const DemoOptions& options = {}) {
        site = std::make_unique<DemoSite>(options);
        shape(*site);
        ASSERT_GT(site->start(), 0);
        qputenv("NORVALE_SITE_MAIN_HOST", QByteArray::fromStdString(site->hostPort()));
        state = std::make_unique<JobState>(dataDir.path() + "/");
        state->settings.load();
        state->m_bStarted = 1;
        host = std::make_unique<RecordingJobHost>(*state);
        CookieStore::Shared().clear();
    }
    // Tests change the generated albums here, before the site starts.
    virtual void shape(DemoSite&) {}

    void TearDown() override {
        if (state) state->waitForJobs();
        host.reset();
        state.reset();
        site.reset();
        qunsetenv("NORVALE_SITE_MAIN_HOST");
        CookieStore::Shared().clear();
    }
};
