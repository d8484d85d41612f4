// The whole road with the mouse and the keyboard: list, select, download, stop, close.
#include "WindowFixture.h"

#include "download/DownloadJob.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// The tests judge a run twice: by what the window shows and by the files left under dataDir's
// "save" folder.
class Road : public WindowTest {
protected:
    // "获取相册", then "全选" and "下载" once the albums are there.
    void listAndDownloadAll() {
        // The listing must be over before "全选" is clicked: rows arrive page by page, and a click
        // made earlier could not cover albums still to come. The helper returns once the download
        // has been asked for, so the caller has to wait for the stage it wants.
        QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
        listingOver();
        QTest::mouseClick(ui().selectAllBox, Qt::LeftButton);
        QTest::mouseClick(ui().downloadButton, Qt::LeftButton);
    }
    int rows() { return ui().albumGrid->rowCount(); }
    // Searches all album folders below "save". Without QDir::Hidden, names that begin with a dot
    // are passed over, so a ".norvale-" temporary is not counted as a picture.
    QStringList pictures() {
        QStringList out;
        QDirIterator it(dataDir.path() + "/save", {"*.jpg", "*.png"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        return out;
    }
    QStringList temporaries() {
        QStringList out;
        // QDir::Hidden is needed because these names begin with a dot. Without it the list would
        // be empty even with temporaries left behind, and the tests that expect none would prove
        // nothing.
        QDirIterator it(dataDir.path() + "/save", {".norvale-*"}, QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        return out;
    }
};

TEST_F(Road, EnterListsSelectAllDownloads) {
    DemoOptions o;
    o.albums = 5;
    // Five albums at two a page make three pages (2 + 2 + 1), so the rows come in steps.
    o.albumsPerPage = 2;
    o.photos = 3;
    // -1 is no album's index, so no album is locked and no password question holds up the
    // download.
    o.lockedAlbum = -1;
    o.latencyMs = 30;
    open(&o);
    EXPECT_TRUE(ui().noticeLine->isVisible());
    EXPECT_FALSE(ui().downloadButton->isEnabled());

    ui().addressBox->setFocus();
    QTest::keyClick(ui().addressBox, Qt::Key_Return);
    // Rows appear while pages arrive, and the button means stop meanwhile.
    ASSERT_TRUE(waitFor([&] { return rows() >= 1; }));
    // The listing may finish between two looks at the window, so all five rows are accepted too,
    // provided the stage already says it is complete.
    EXPECT_TRUE(rows() < 5 || stage() == U(u"获取相册列表完成，共5个"));
    ASSERT_TRUE(waitFor([&] { return stage() == U(u"获取相册列表完成，共5个"); })) << stage().toStdString();
    listingOver();
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(ui().albumGroup->title(), U(u"相册列表(共5个)"));
    EXPECT_EQ(ui().getAlbumsButton->text(), U(u"获取相册"));
    EXPECT_FALSE(ui().noticeLine->isVisible());
    EXPECT_FALSE(ui().downloadButton->isEnabled()) << "nothing chosen, nothing to start";
    EXPECT_EQ(ui().albumGrid->item(0, 0)->text(), "0001");
    EXPECT_EQ(ui().albumGrid->item(4, 1)->text(), site->albums()[4].name);
    EXPECT_EQ(ui().albumGrid->item(4, 2)->text(), "   3");
    EXPECT_TRUE(waitFor([&] { return ui().addressBox->entries().contains(site->memberListAddress()); }));

    QTest::mouseClick(ui().selectAllBox, Qt::LeftButton);
    EXPECT_EQ(window->selectedAlbums(), (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(ui().downloadButton->isEnabled());
    EXPECT_EQ(window->findChild<QLabel*>("selectedCountLine")->text(), U(u"已选5个"));
    QTest::mouseClick(ui().downloadButton, Qt::LeftButton);
    // A short download can be over before the "终止下载" label is seen, so the final stage counts as
    // well.
    EXPECT_TRUE(
        waitFor([&] { return ui().downloadButton->text() == U(u"终止下载") || stage() == U(u"下载完毕"); }));
    ASSERT_TRUE(waitFor([&] { return stage() == U(u"下载完毕"); })) << stage().toStdString();
    downloadOver();
    EXPECT_EQ(ui().downloadButton->text(), U(u"下载"));
    EXPECT_TRUE(ui().getAlbumsButton->isEnabled());
    // Five albums of three photos each.
    EXPECT_EQ(pictures().size(), 15);
    EXPECT_EQ(ui().detailLine->text(), QString());
    EXPECT_FALSE(window->lastDownloadEnd().stopped);
    EXPECT_EQ(window->lastDownloadEnd().failedPictures, 0);
}

TEST_F(Road, ChosenRowsOnlyInGridOrder) {
    DemoOptions o;
    o.albums = 4;
    o.photos = 2;
    o.lockedAlbum = -1;
    open(&o);
    QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
    listingOver();
    // Row 3 is chosen before row 1, yet the expected list is {1, 3}: the order follows the grid,
    // not the clicks. The mode is changed in between so that the second selectRow() adds to the
    // first choice instead of replacing it.
    ui().albumGrid->selectRow(3);
    ui().albumGrid->setSelectionMode(QAbstractItemView::MultiSelection);
    ui().albumGrid->selectRow(1);
    EXPECT_EQ(window->selectedAlbums(), (QList<int>{1, 3}));
    QTest::mouseClick(ui().downloadButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return stage() == U(u"下载完毕"); }));
    QStringList expected{site->albums()[1].name, site->albums()[3].name};
    // entryList() returns the folders sorted by name, so the expected names are sorted too.
    // Comparing the whole list also shows that albums 0 and 2, which were not chosen, got no
    // folder.
    expected.sort();
    EXPECT_EQ(QDir(dataDir.path() + "/save/demo").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              expected);
}

TEST_F(Road, TheDownloadButtonStopsAndLeavesNoPartialFile) {
    DemoOptions o;
    o.albums = 2;
    o.photos = 12;
    // The latency, the picture size and the limit of two threads stretch the download of 24
    // pictures, so that the stop click lands in the middle of it.
    o.latencyMs = 200;
    o.pictureBytes = 200 * 1024;
    o.lockedAlbum = -1;
    open(&o);
    settings->changeDownloadLimits([](DownloadLimits& l) { l.threads = 2; });
    listAndDownloadAll();
    // The slash ends the number: without it "已下载20/" would match as well, and the stop could come
    // much later than after two pictures.
    ASSERT_TRUE(waitFor([&] { return ui().detailLine->text().startsWith(U(u"已下载2/")); }))
        << ui().detailLine->text().toStdString();
    QTest::mouseClick(ui().downloadButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return stage() == U(u"下载已终止"); }));
    downloadOver();
    EXPECT_TRUE(window->lastDownloadEnd().stopped);
    // Two albums of 12 photos make 24, so a smaller number shows that the download was cut short
    // and did not just run to its end.
    EXPECT_LT(pictures().size(), 24);
    EXPECT_TRUE(temporaries().isEmpty());
    // Whatever stands under a picture's own name must have its full 204800 bytes (200 * 1024); a
    // picture cut off by the stop would show up here.
    for (const QString& f : pictures())
        EXPECT_EQ(QFileInfo(f).size(), o.pictureBytes) << f.toStdString();
}

TEST_F(Road, ClosingDuringAListingEndsTheJob) {
    DemoOptions o;
    o.albums = 40;
    // One album a page makes 40 list pages, each delayed, so the close falls inside the listing.
    // The count of pages served, checked at the end, must then stay below 40.
    o.albumsPerPage = 1;
    o.latencyMs = 300;
    open(&o);
    QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return ui().getAlbumsButton->text() == U(u"终止获取"); }));
    // The answer is arranged before close(), because the question box opens inside that call and
    // holds it up; a line after it would come too late to answer.
    answerNextBox(QMessageBox::Yes); // quitting during a job asks first
    window->close();
    EXPECT_FALSE(runner->anyRunning()); // waited for, not left running
    EXPECT_LT(site->stats().listPages.load(), 40);
}

TEST_F(Road, ClosingDuringADownloadLeavesWholeFilesOnly) {
    DemoOptions o;
    o.albums = 1;
    o.photos = 30;
    o.latencyMs = 100;
    o.pictureBytes = 300 * 1024;
    o.lockedAlbum = -1;
    open(&o);
    listAndDownloadAll();
    // Any progress will do here, so the prefix carries no number.
    ASSERT_TRUE(waitFor([&] { return ui().detailLine->text().startsWith(U(u"已下载")); }));
    answerNextBox(QMessageBox::Yes);
    window->close();
    EXPECT_FALSE(runner->anyRunning());
    EXPECT_TRUE(temporaries().isEmpty());
    // The loop asks nothing about how many pictures were finished before the close, only that each
    // one present has all its 307200 bytes.
    for (const QString& f : pictures())
        EXPECT_EQ(QFileInfo(f).size(), o.pictureBytes) << f.toStdString();
}

// The password question comes from the job thread and waits for the user's answer in a real box.
TEST_F(Road, AProtectedAlbumsQuestionAnsweredNo) {
    DemoOptions o;
    o.albums = 3;
    o.photos = 2;
    // Indexes count from 0, so the locked album is the second row of the grid, the one looked at
    // below.
    o.lockedAlbum = 1;
    open(&o);
    QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
    listingOver();
    EXPECT_EQ(ui().albumGrid->item(1, 3)->text(), U(u"加密相册"));
    QTest::mouseClick(ui().selectAllBox, Qt::LeftButton);
    QString asked;
    // Arranged before the click that leads to the question. The box's text is written to asked
    // while the test waits for the stage, so it is compared only after that wait.
    answerNextBox(QMessageBox::No, &asked);
    QTest::mouseClick(ui().downloadButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return stage() == U(u"下载完毕"); }));
    EXPECT_EQ(asked, ProtectedAlbumQuestion(site->albums()[1].name));
    EXPECT_EQ(pictures().size(), 4); // the two open albums
    // entryList() is also empty for a folder that does not exist, so it does not matter whether
    // the refused album got a folder, only that no file is in it.
    EXPECT_TRUE(
        QDir(dataDir.path() + "/save/demo/" + site->albums()[1].name).entryList(QDir::Files).isEmpty());
}

// Failed pictures are counted in the detail line after "下载完毕".
TEST_F(Road, FailedPicturesShowInTheDetailLine) {
    DemoOptions o;
    o.albums = 1;
    o.photos = 4;
    o.lockedAlbum = -1;
    // One photo of the four is made to fail, so both the detail line and the record of the
    // finished download must say 1. The download still ends with the ordinary "下载完毕".
    open(&o, [](DemoSite& s) { s.albums()[0].photos[2].failing = true; });
    listAndDownloadAll();
    ASSERT_TRUE(waitFor([&] { return stage() == U(u"下载完毕"); }));
    EXPECT_TRUE(waitFor([&] { return ui().detailLine->text() == FailedPicturesText(1); }))
        << ui().detailLine->text().toStdString();
    downloadOver();
    EXPECT_EQ(window->lastDownloadEnd().failedPictures, 1);
}

// A store of today's site, typed as its address: listed and downloaded the same way; the skipped videos
// are said in the detail line.
TEST_F(Road, AStoreListsAndDownloads) {
    DemoOptions o;
    o.layout = DemoLayout::Store;
    o.albums = 3;
    o.photos = 10;
    o.lockedAlbum = -1;
    open(&o);
    EXPECT_TRUE(ui().addressBox->currentText().startsWith("http://demo.x.localhost:"));
    listAndDownloadAll();
    ASSERT_TRUE(waitFor([&] { return stage() == U(u"下载完毕"); })) << stage().toStdString();
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(pictures().size(), 27); // ten items an album, one of them a video
    // The stage and the detail line come as two queued updates: the summary may follow the stage a moment
    // later.
    EXPECT_TRUE(waitFor([&] { return ui().detailLine->text() == JobSummaryText(0, 3); }))
        << ui().detailLine->text().toStdString();
    EXPECT_EQ(site->stats().refused.load(), 0);
}

} // namespace
