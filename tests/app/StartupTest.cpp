// Start-up: the window stays hidden behind the splash until the start-up work is done.
#include "WindowFixture.h"

#include "ui/CSplashScreenEx.h"

#include <QPointer>
#include <QProcess>

#include <cstdlib>

namespace {

TEST(Startup, SplashFirstThenTheWindow) {
    QTemporaryDir dir;
    CoreState state(dir.path() + "/");
    CNorvaleDlg window(state);
    window.initialise(QString(), false);
    Startup startup(window);
    startup.run();
    QPointer<CSplashScreenEx> splash = startup.splash();
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(state.m_bStarted.load(), 0);
    EXPECT_EQ(splash->text(), FixedTextOf(FixedText::SplashText));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 10000));
    EXPECT_EQ(state.m_bStarted.load(), 1);
    EXPECT_EQ(window.ui().siteBox->currentIndex(), 7);
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 5000)); // faded out and gone
}

TEST(Startup, TheSplashArtworkHasItsCutOutAndTextRoom) {
    const QImage art = CSplashScreenEx::Artwork();
    EXPECT_EQ(art.size(), QSize(300, 167));
    EXPECT_EQ(art.pixel(0, 0), CSplashScreenEx::kCutOut); // corners are cut out of the window's shape
    EXPECT_NE(art.pixel(150, 100), CSplashScreenEx::kCutOut);
    EXPECT_EQ(CSplashScreenEx::TextRect(), QRect(QPoint(30, 50), QPoint(291, 160)));
}

// Escape on the splash ends the program with status 0: run in a child process of this test program.
TEST(Startup, EscapeOnTheSplashEndsTheProgram) {
    if (qEnvironmentVariableIsSet("NORVALE_TEST_SPLASH_CHILD")) {
        QTemporaryDir dir;
        CoreState state(dir.path() + "/");
        CNorvaleDlg window(state);
        Startup startup(window);
        startup.run();
        QTimer::singleShot(100, [&] { QTest::keyClick(startup.splash(), Qt::Key_Escape); });
        const int status = QCoreApplication::exec();
        std::_Exit(status == 0 && state.m_bStarted.load() == 0 ? 0 : 3);
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NORVALE_TEST_SPLASH_CHILD", "1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=Startup.EscapeOnTheSplashEndsTheProgram"});
    ASSERT_TRUE(child.waitForFinished(60000)) << "the splash did not end the program";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
}

} // namespace
