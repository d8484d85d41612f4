// Start-up: the window stays hidden behind the splash until the start-up work is done.
#include "WindowFixture.h"

#include "ServicePages.h"
#include "service/ServiceClient.h"
#include "ui/MessageBox.h"
#include "ui/SplashWindow.h"
#include "ui/UrlOpener.h"

#include <QFile>
#include <QPointer>
#include <QProcess>

#include <cstdlib>

namespace {

// Checks the order of the start-up: when run() returns the splash is up, the window is hidden and
// the jobs are not started. The event loop, turned by the first wait, then does the work that
// shows the window.
TEST(Startup, SplashFirstThenTheWindow) {
    QTemporaryDir dir;
    JobRunner runner;
    SettingsStore settings(dir.path() + "/");
    MainWindow window(runner, settings);
    window.initialise(QString(), false);
    Startup startup(window);
    startup.run();
    // A QPointer turns null when the splash is deleted, which lets the last check see that it is
    // gone and not merely hidden.
    QPointer<SplashWindow> splash = startup.splash();
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.jobs().started());
    EXPECT_EQ(splash->text(), FixedTextOf(FixedText::SplashText));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 10000));
    EXPECT_TRUE(window.jobs().started());
    EXPECT_EQ(WindowControls(window).siteBox->currentIndex(), 7);
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 5000)); // faded out and gone
}

// Before the start-up work is done, "获取相册" starts nothing: no listing, no thread.
TEST(Startup, TheGetAlbumsButtonWaitsForTheStartUp) {
    QTemporaryDir dir;
    JobRunner runner;
    SettingsStore settings(dir.path() + "/");
    MainWindow window(runner, settings);
    window.initialise(QStringLiteral("http://www.yupoo.com/photos/demo/albums/"), false);
    // The window is shown by hand and no Startup is run, so the button can be clicked while the
    // start-up work is still undone.
    window.show();
    QTest::mouseClick(WindowControls(window).getAlbumsButton, Qt::LeftButton);
    EXPECT_FALSE(runner.anyRunning());
    EXPECT_EQ(window.mode(), WindowModes(WindowMode::Idle));
    EXPECT_EQ(window.albums().records.size(), 0u);
}

// Escape on the splash ends the program with status 0: run in a child process of this test program.
TEST(Startup, EscapeOnTheSplashEndsTheProgram) {
    if (qEnvironmentVariableIsSet("NORVALE_TEST_SPLASH_CHILD")) {
        QTemporaryDir dir;
        JobRunner runner;
        SettingsStore settings(dir.path() + "/");
        MainWindow window(runner, settings);
        Startup startup(window);
        startup.run();
        // At the first turn of the event loop the splash shows and the start-up work is not yet done.
        QTimer::singleShot(0, startup.splash(), [&] { QTest::keyClick(startup.splash(), Qt::Key_Escape); });
        const int status = QCoreApplication::exec();
        // Leaves at once, without returning to the test framework or running destructors, so the
        // exit code is exactly this verdict: 0 if the loop ended with 0 and the jobs had not
        // started, otherwise 3.
        std::_Exit(status == 0 && !window.jobs().started() ? 0 : 3);
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NORVALE_TEST_SPLASH_CHILD", "1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=Startup.EscapeOnTheSplashEndsTheProgram"});
    ASSERT_TRUE(child.waitForFinished(60000)) << "the splash did not end the program";
    // Looked at besides the code, since the exit code means nothing after a crash.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
}

// A folder of service pages served by the demo site; NORVALE_SERVICE_URLS points at it while the object
// lives.
struct ServedPages {
    // Members are destroyed in reverse order, so the site goes before the folder it serves is
    // removed.
    QTemporaryDir folder;
    std::unique_ptr<DemoSite> site;
    QString url;
    ServedPages(const QString& version, const QString& update, const QStringList& sites) {
        DemoOptions o;
        o.serviceFolder = folder.path();
        site = std::make_unique<DemoSite>(o);
        // The site starts before the pages are written, because they contain its address and the
        // port has to be known for that.
        EXPECT_GT(site->start(), 0);
        const ServicePagesResult r = WriteServicePages(
            folder.path(), QString::fromStdString(site->base()) + "/service", version, update, sites);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        url = r.serviceUrl;
        qputenv("NORVALE_SERVICE_URLS", url.toUtf8());
    }
    ~ServedPages() { qunsetenv("NORVALE_SERVICE_URLS"); }
};

// ASSERT_TRUE needs a function that returns void and leaves this function only; after a failed
// wait the calling test still runs on to its own checks.
void StartAndWait(MainWindow& window, Startup& startup) {
    startup.run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 30000));
}

TEST(Startup, TheServiceFillsTheSiteBoxAndTheStatusLine) {
    QStringList names = BuiltInSiteNames();
    // Entry 7 is the one selected at start-up, so a changed name there shows in the box's current
    // text as well as in its list.
    names[7] = U(u"又拍相册");
    ServedPages pages("14.09.25.01", "https://example.org/norvale", names);
    QTemporaryDir dir;
    JobRunner runner;
    SettingsStore settings(dir.path() + "/");
    MainWindow window(runner, settings);
    Startup startup(window);
    StartAndWait(window, startup);
    EXPECT_EQ(WindowControls(window).siteBox->count(), names.size());
    EXPECT_EQ(WindowControls(window).siteBox->currentText(), U(u"又拍相册"));
    EXPECT_EQ(WindowControls(window).serviceLine->text(), ServiceClient::StatusText() + "\tSrv Info:1_1");
    EXPECT_FALSE(WindowControls(window).updateLink->isVisible());
}

TEST(Startup, WithoutAServiceAddressNothingIsAsked) {
    ServedPages pages("99", "https://example.org/norvale", {"a", "b"});
    // The constructor of ServedPages has just set the address. With it removed the site still runs
    // and counts requests, so 0 below means that the program did not ask.
    qunsetenv("NORVALE_SERVICE_URLS");
    QTemporaryDir dir;
    JobRunner runner;
    SettingsStore settings(dir.path() + "/");
    MainWindow window(runner, settings);
    Startup startup(window);
    StartAndWait(window, startup);
    EXPECT_EQ(pages.site->stats().requests.load(), 0);
    // The served list has two names, so a box that still has the built-in count did not take it
    // over.
    EXPECT_EQ(WindowControls(window).siteBox->count(), BuiltInSiteNames().size());
    EXPECT_EQ(WindowControls(window).serviceLine->text(), QString());
}

// A newer version opens its address (http and https only) and ends the program with 0: in a child process.
TEST(Startup, ANewerVersionOpensItsAddressAndEnds) {
    if (qEnvironmentVariableIsSet("NORVALE_TEST_UPDATE_CHILD")) {
        // The variable does two jobs: being set marks the child process, and its value is the file
        // in which the child records the address it opened.
        const QString record = qEnvironmentVariable("NORVALE_TEST_UPDATE_CHILD");
        // Stands in for the desktop's browser: the address goes to the record file, and returning
        // true reports it as opened.
        UrlOpener::ReplaceForTests([record](const QUrl& url) {
            QFile f(record);
            f.open(QIODevice::WriteOnly);
            f.write(url.toString().toUtf8());
            return true;
        });
        // Queued before the start-up, so the question about the new version is answered without
        // anybody at the screen.
        MessageBox::QueueAnswer(true);
        QTemporaryDir dir;
        JobRunner runner;
        SettingsStore settings(dir.path() + "/");
        MainWindow window(runner, settings);
        Startup startup(window);
        startup.run();
        // The event loop's status becomes the child's exit code, and the parent expects 0 for all
        // three addresses.
        std::_Exit(QCoreApplication::exec());
    }
    for (const QString& update :
         {QStringLiteral("https://example.org/norvale"), QStringLiteral("ftp://example.org/x"),
          QStringLiteral("file:///etc/passwd")}) {
        // Built before the environment is copied below: its constructor sets NORVALE_SERVICE_URLS
        // in this process, and the copy passes that on to the child.
        ServedPages pages("14.10.01.01", update, BuiltInSiteNames());
        QTemporaryDir dir;
        const QString record = dir.path() + "/opened";
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NORVALE_TEST_UPDATE_CHILD", record);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=Startup.ANewerVersionOpensItsAddressAndEnds"});
        ASSERT_TRUE(child.waitForFinished(60000)) << "the program did not end";
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        QFile opened(record);
        // The record file exists just when the opener was called. For https it must hold the
        // address unchanged; for ftp and file there must be no file, although the program ends
        // with 0 there too.
        if (update.startsWith("https")) {
            ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
            EXPECT_EQ(opened.readAll(), update.toUtf8());
        } else {
            EXPECT_FALSE(opened.exists()) << "a non-web address was handed on";
        }
    }
}

} // namespace
