// norvale-cli run as a process against the demo site (three albums of three photos; the third is protected),
// its hosts given for both layouts.
#pragma once

#include "DemoSite.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>

struct CliRun {
    int status;
    QString out, err;
};

class Cli : public ::testing::Test {
protected:
    QTemporaryDir data;
    std::unique_ptr<DemoSite> site;
    void SetUp() override {
        DemoOptions o;
        o.albums = 3;
        o.photos = 3;
        configure(o);
        site = std::make_unique<DemoSite>(o);
        shape(*site);
        ASSERT_GT(site->start(), 0);
    }
    virtual void configure(DemoOptions&) {}
    QMap<QString, QString> extraEnv; // more variables for the runs
    // The stores' second-level host the runs are given; empty: the demo site's own ("x.localhost:PORT").
    QString altHost;
    // Tests change the generated albums here, before the site starts.
    virtual void shape(DemoSite&) {}
    QProcessEnvironment env(const std::string& hostPort) const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("NORVALE_SITE_MAIN_HOST", QString::fromStdString(hostPort));
        e.insert("NORVALE_SITE_ALT_HOST", altHost.isEmpty() ? QString::fromStdString(site->altHost()) : altHost);
        e.remove("NORVALE_DATA_DIR");
        e.insert("NORVALE_LANG", "en"); // the tests read English; a test of the language changes it
        for (auto it = extraEnv.cbegin(); it != extraEnv.cend(); ++it)
            e.insert(it.key(), it.value());
        return e;
    }
    // With the test's data folder (or the one given).
    CliRun cli(const QStringList& args, const QString& dataDir = {}) {
        return run(QStringList{"--data-dir", dataDir.isEmpty() ? data.path() : dataDir} + args);
    }
    // The arguments as they are: no data folder unless they name one.
    CliRun run(const QStringList& args, const QString& workingDir = {}) {
        QProcess p;
        p.setProcessEnvironment(env(site->hostPort()));
        if (!workingDir.isEmpty()) p.setWorkingDirectory(workingDir);
        p.start(NORVALE_CLI_PATH, args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
};
