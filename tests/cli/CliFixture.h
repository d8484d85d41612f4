// norvale-cli run as a process against the demo site (three albums of three photos; the third is protected),
// with the photo site's hosts of the site fixture in its environment.
#pragma once

#include "DemoSiteFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>

// Every line of the text as a JSON object; a line that is not one fails the test.
inline QList<QJsonObject> JsonLines(const QString& text) {
    QList<QJsonObject> objects;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        EXPECT_TRUE(doc.isObject()) << line.toStdString();
        objects << doc.object();
    }
    return objects;
}

struct CliRun {
    int status;
    QString out, err;
};

class Cli : public DemoSiteFixture {
protected:
    QTemporaryDir& data = dataDir;
    void SetUp() override {
        DemoOptions o;
        o.albums = 3;
        o.photos = 3;
        configure(o);
        startSite(o);
    }
    virtual void configure(DemoOptions&) {}
    QMap<QString, QString> extraEnv; // more variables for the runs
    // The environment of a run: the site's hosts as the fixture set them (hostPort: another classic host).
    QProcessEnvironment env(const std::string& hostPort) const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("NORVALE_SITE_MAIN_HOST", QString::fromStdString(hostPort));
        e.remove("NORVALE_DATA_DIR");
        e.insert("NORVALE_LANG", "en"); // the tests read English; a test of the language changes it
        for (auto it = extraEnv.cbegin(); it != extraEnv.cend(); ++it)
            e.insert(it.key(), it.value());
        return e;
    }
    // With the test's data folder (or the one given).
    CliRun cli(const QStringList& args, const QString& folder = {}) {
        return run(QStringList{"--data-dir", folder.isEmpty() ? data.path() : folder} + args);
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
