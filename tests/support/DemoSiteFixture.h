// The demo site on 127.0.0.1 for one test, on a temporary data folder: the photo site's hosts (classic pages
// and today's stores) point at it while the test runs, and are put back when it ends. The job, window and
// command-line fixtures are built on it.
#pragma once

#include "DemoSite.h"
#include "SiteEnvironment.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>

// The demo site's store layout: a store of many small albums.
inline DemoOptions StoreSite(int albums = 5, int photos = 12) {
    DemoOptions o;
    o.layout = DemoLayout::Store;
    o.albums = albums;
    o.photos = photos;
    o.lockedAlbum = -1;
    return o;
}

class DemoSiteFixture : public ::testing::Test {
protected:
    QTemporaryDir dataDir;
    SiteEnvironment environment;
    std::unique_ptr<DemoSite> site;

    // Tests change the generated albums here, before the site starts.
    virtual void shape(DemoSite&) {}

    // Starts the site with the options (its albums changed by shape, then by change when given) and points
    // the photo site's hosts at it.
    void startSite(const DemoOptions& options = {}, const std::function<void(DemoSite&)>& change = {}) {
        site = std::make_unique<DemoSite>(options);
        shape(*site);
        if (change) change(*site);
        ASSERT_GT(site->start(), 0);
        environment.setMainHost(QByteArray::fromStdString(site->hostPort()));
        environment.setAltHost(QByteArray::fromStdString(site->altHost()));
    }

    void TearDown() override { site.reset(); }
};
