// The window in the messages locale's language; what it writes to files stays the same in both.
#include "WindowFixture.h"
#include "base/UiLanguage.h"
#include "core/AlbumList.h"
#include "download/DownloadJob.h"
#include "text/CodePages.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>

namespace {

// Runs the same window checks once per locale and proves that the exported list doesn't change
// with the language. Each round sets the environment, installs the matching translations, opens a
// window, reads its texts, keeps the CSV bytes and closes the window again. The translations must
// be in place before the window opens, because its texts are read straight afterwards. Language
// and environment belong to the whole process, so teardown puts back LANG and the Chinese texts
// that other tests read.
class WindowLanguage : public WindowTest {
protected:
    const QByteArray savedLang = qgetenv("LANG");

    void useLocale(const char* lang) {
        // In the POSIX order LC_ALL and LC_MESSAGES outrank LANG, so a value left in the caller's
        // environment would hide the one set below.
        for (const char* variable : {"NORVALE_LANG", "LC_ALL", "LC_MESSAGES"})
            qunsetenv(variable);
        qputenv("LANG", lang);
        ASSERT_TRUE(InstallUiTranslations(*QCoreApplication::instance(), ChosenUiLanguage()));
    }
    // Lets one test body open a second window, in the next language, before TearDown runs.
    void closeWindow() {
        controls.reset();
        window.reset();
        runner.reset();
        settings.reset();
    }
    void TearDown() override {
        WindowTest::TearDown();
        qputenv("LANG", savedLang);
        InstallUiTranslations(*QCoreApplication::instance(), UiLanguage::Chinese);
    }
};

struct LocaleCase {
    const char* lang;
    const char16_t *getAlbums, *settingsMenu, *site, *cancel, *count, *remark, *notes, *jobSummary;
};

// The order counts: exported[0] comes from the English round and exported[1] from the Chinese one.
// "C.UTF-8" names no language and is expected to give Chinese.
const LocaleCase kLocales[] = {
    {"en_US.UTF-8", u"Get albums", u"Settings", u"Yupoo", u"Cancel", u"unknown", u"locked album",
     u"usage-en.html", u"2 pictures failed, 1 video, 3 videos skipped"},
    {"C.UTF-8", u"获取相册", u"设置", u"又拍", u"取消", u"未知", u"加密相册", u"usage.html",
     u"2张图片下载失败，1个视频，跳过3个视频"},
};

} // namespace

TEST_F(WindowLanguage, FollowsTheLocaleAndExportsTheSameList) {
    AlbumRecord album;
    album.name = QString::fromUtf16(u"未知"); // an album's own name is never translated
    // A count of -1 is shown as the word for unknown. In Chinese that word equals the album's
    // name, so the English round must show 未知 in column 1 but "unknown" in column 2.
    album.pictureCount = -1;
    album.flags = ALBUM_ENCRYPTED;
    QList<QByteArray> exported;
    // The usage notes of both languages, where an installed program finds them.
    QTemporaryDir share;
    ASSERT_TRUE(QDir().mkpath(share.path() + "/norvale"));
    for (const char* notes : {"usage.html", "usage-en.html"}) {
        QFile f(share.path() + "/norvale/" + notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // qgetenv returns an empty array for both an unset and an empty variable, so this flag decides
    // between restoring and unsetting.
    const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", share.path().toUtf8());
    for (const LocaleCase& c : kLocales) {
        SCOPED_TRACE(c.lang);
        useLocale(c.lang);
        open();
        EXPECT_EQ(ui().getAlbumsButton->text(), QString::fromUtf16(c.getAlbums));
        QStringList menus;
        for (const QAction* menu : window->findChild<QMenuBar*>()->actions())
            menus << menu->text();
        EXPECT_TRUE(menus.contains(QString::fromUtf16(c.settingsMenu))) << menus.join(' ').toStdString();
        EXPECT_EQ(ui().siteBox->currentText(), QString::fromUtf16(c.site));
        EXPECT_EQ(ui().noticeLine->text().contains(u"Get albums"), c.lang[0] == 'e');
        EXPECT_EQ(HelpPageAddress(HelpPage::Usage).fileName(), QString::fromUtf16(c.notes));
        // The arguments are failed, skipped, videos, while the text puts the videos before the
        // skipped ones.
        EXPECT_EQ(JobSummaryText(2, 3, 1), QString::fromUtf16(c.jobSummary)); // the detail line after a job
        QDialogButtonBox qtOwn(QDialogButtonBox::Cancel);                     // Qt's own words follow as well
        EXPECT_EQ(qtOwn.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf16(c.cancel));

        AlbumGrid& grid = *ui().albumGrid;
        grid.FillAlbumRow(0, album);
        EXPECT_EQ(grid.item(0, 1)->text(), album.name);
        EXPECT_EQ(grid.item(0, 2)->text(), QString::fromUtf16(c.count));
        EXPECT_EQ(grid.item(0, 3)->text(), QString::fromUtf16(c.remark));
        for (int column : {2, 3}) // wide enough for their words in either language: never cut short
            EXPECT_GE(grid.columnWidth(column),
                      grid.fontMetrics().horizontalAdvance(grid.item(0, column)->text()))
                << column;
        exported << grid.CsvBytes();
        closeWindow();
    }
    if (hadDataHome)
        qputenv("XDG_DATA_HOME", savedDataHome);
    else
        qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(exported[0], exported[1]);
    // Equality alone would also hold if both exports were English; the GBK bytes show that the
    // shared wording is the Chinese one.
    EXPECT_TRUE(exported[0].contains(WideToGbk(QString::fromUtf16(u"加密相册"))));
}
