// What a job's end and its progress tell the user: honest end states, plain causes, the transfer list, the
// summary, and the same texts for assistive technology.
#include "WindowFixture.h"

#include "SelfSignedServer.h"
#include "app/MenuCommands.h"

#include <QDirIterator>
#include <QScreen>

#include "app/GridFiller.h"
#include "app/TransferView.h"
#include "app/WindowGeometry.h"
#include "download/DownloadJob.h"
#include "listing/ListingProblems.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QFile>
#include <QGroupBox>
#include <QProgressBar>
#include <QTcpServer>

namespace {

class Transfers : public WindowTest {
protected:
    // "获取相册", until the listing's job is over (a click before that would be a stop).
    void listAll() {
        QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
        listingOver();
    }
    void listAndDownloadAll() {
        listAll();
        QTest::mouseClick(ui().selectAllBox, Qt::LeftButton);
        QTest::mouseClick(ui().downloadButton, Qt::LeftButton);
    }
    QProgressBar* bar() { return window->findChild<QProgressBar*>("transferBar"); }
    QLabel* label(const char* name) { return window->findChild<QLabel*>(name); }
    // What the list layout's 状态 cell shows for the album.
    QString albumState(int album) {
        const AlbumGrid* grid = ui().albumGrid;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (const QTableWidgetItem* item = grid->item(r, 0);
                item && item->data(AlbumGrid::kAlbumRole).toInt() == album) {
                const QTableWidgetItem* state = grid->item(r, AlbumGrid::kStateColumn);
                return state ? state->text() : QString();
            }
        return QString();
    }
    // A new window on the same data folder, as at the next start.
    void reopen() {
        controls.reset();
        window.reset();
        window = std::make_unique<MainWindow>(*runner, *settings);
        window->initialise(QString(), false);
        controls = std::make_unique<WindowControls>(*window);
        window->startupDone(BuiltInSiteNames());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Three albums, the first protected: all downloaded until its question shows (box gets it).
    void downloadUntilTheQuestion(int photos, QMessageBox*& box) {
        DemoOptions o;
        o.albums = 3;
        o.photos = photos;
        o.lockedAlbum = 0;
        open(&o);
        listAndDownloadAll();
        ASSERT_TRUE(waitFor([&] {
            box = window->findChild<QMessageBox*>("messageBox");
            return box && box->isVisible();
        }));
    }
};

TEST_F(Transfers, AStoppedDownloadSaysSoAndCountsNoFailure) {
    DemoOptions o;
    o.albums = 3;
    o.photos = 12;
    o.latencyMs = 200;
    o.lockedAlbum = -1;
    open(&o);
    settings->changeDownloadLimits([](DownloadLimits& l) { l.threads = 2; });
    listAndDownloadAll();
    // Two pictures of the first album are there: the stop comes while it downloads. (The detail line is no
    // sign of it: the next album's pages are read beside the pictures and say so there.)
    const auto pictures = [this] {
        int n = 0;
        for (QDirIterator it(dataDir.path() + "/save", {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext(); it.next())
            ++n;
        return n;
    };
    ASSERT_TRUE(waitFor([&] { return pictures() >= 2; }));
    QTest::mouseClick(ui().downloadButton, Qt::LeftButton);
    downloadOver();
    EXPECT_TRUE(waitFor([&] { return stage() == U(u"下载已终止"); })) << stage().toStdString();
    EXPECT_TRUE(window->lastDownloadEnd().stopped);
    EXPECT_EQ(window->lastDownloadEnd().failedPictures, 0);
    EXPECT_TRUE(window->transfers().failedAlbums().isEmpty());
    EXPECT_TRUE(waitFor([&] { return label("summaryLine")->isVisible(); }));
    EXPECT_TRUE(label("summaryLine")->text().startsWith(U(u"下载已终止：完成")));
    EXPECT_FALSE(label("summaryLine")->text().contains(U(u"失败")));
    EXPECT_FALSE(label("retryLink")->isVisible());
    EXPECT_EQ(albumState(0), U(u"已终止"));
    // The second album's pages are read beside the first one's pictures: it may have begun.
    EXPECT_TRUE(albumState(1) == U(u"已终止") || albumState(1) == U(u"未开始"))
        << albumState(1).toStdString();
    EXPECT_EQ(albumState(2), U(u"未开始")) << "an album the stop never let begin";
    // The summary counts the pictures that arrived, not those found.
    const int arrived = pictures();
    EXPECT_LT(arrived, 12);
    EXPECT_TRUE(label("summaryLine")->text().contains(U(u"%1张图片").arg(arrived)))
        << label("summaryLine")->text().toStdString();
}

TEST_F(Transfers, AStoppedListingSaysSo) {
    DemoOptions o;
    o.albums = 40;
    o.albumsPerPage = 2;
    o.latencyMs = 150;
    open(&o);
    QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return ui().albumGrid->rowCount() >= 2; }));
    QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
    listingOver();
    const int n = ui().albumGrid->rowCount();
    EXPECT_LT(n, 40);
    EXPECT_TRUE(waitFor([&] { return stage() == U(u"获取相册列表已终止，共%1个").arg(n); }))
        << stage().toStdString();
}

// The question names the album; a stop pressed while it is open ends the job once it is answered.
TEST_F(Transfers, AStopWhileThePasswordQuestionIsOpenEndsTheJob) {
    QMessageBox* box = nullptr;
    downloadUntilTheQuestion(2, box);
    if (HasFatalFailure()) return;
    EXPECT_EQ(box->text(), U(u"相册「%1」已加密，是否输入密码？").arg(site->albums()[0].name));
    ASSERT_TRUE(ui().downloadButton->isEnabled()) << "the question locks the stop button away";
    QTest::mouseClick(ui().downloadButton, Qt::LeftButton); // stop
    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    downloadOver();
    EXPECT_TRUE(waitFor([&] { return stage() == U(u"下载已终止"); })) << stage().toStdString();
    EXPECT_TRUE(window->lastDownloadEnd().stopped);
    EXPECT_EQ(window->findChild<QWidget*>("loginBrowser"), nullptr);
    EXPECT_EQ(albumState(0), U(u"已终止"));
}

// While a protected album's question waits, the other albums download and end; the protected one waits
// for its answer, and No leaves it locked.
TEST_F(Transfers, AQuestionLeavesTheOtherAlbumsDownloading) {
    QMessageBox* box = nullptr;
    downloadUntilTheQuestion(4, box);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(waitFor([&] { return albumState(1) == U(u"完成") && albumState(2) == U(u"完成"); }))
        << albumState(1).toStdString() << " / " << albumState(2).toStdString();
    EXPECT_EQ(albumState(0), U(u"等待回答"));
    EXPECT_EQ(site->stats().pictures.load(), 8);
    EXPECT_TRUE(box->isVisible());
    QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    downloadOver();
    EXPECT_TRUE(waitFor([&] { return stage() == U(u"下载完毕"); })) << stage().toStdString();
    EXPECT_EQ(albumState(0), U(u"加密"));
    EXPECT_FALSE(window->lastDownloadEnd().stopped);
}

// A removed album names its cause in its state cell, the whole cause as the tooltip, and is left out of
// "重试失败": asking again cannot bring it back.
TEST_F(Transfers, ARemovedAlbumSaysSoAndIsNotRetried) {
    DemoOptions o = StoreSite(3, 3);
    open(&o, [](DemoSite& s) {
        s.albums()[1].removed = true;
        s.albums()[2].photos[0].missing = true;
    });
    listAll();
    QTest::mouseClick(ui().selectAllBox, Qt::LeftButton);
    QTest::mouseClick(ui().downloadButton, Qt::LeftButton);
    downloadOver();
    EXPECT_EQ(albumState(0), U(u"完成"));
    EXPECT_EQ(albumState(1), U(u"相册已不存在"));
    const int row = [&] {
        for (int r = 0; r < ui().albumGrid->rowCount(); ++r)
            if (ui().albumGrid->albumAtRow(r) == 1) return r;
        return -1;
    }();
    ASSERT_GE(row, 0);
    EXPECT_FALSE(ui().albumGrid->item(row, AlbumGrid::kStateColumn)->toolTip().isEmpty());
    // A picture the photo host no longer has (404) fails with that cause; asking again brings nothing.
    EXPECT_EQ(albumState(2), U(u"图片已被删除"));
    EXPECT_TRUE(window->transfers().failedAlbums().isEmpty());
    EXPECT_FALSE(label("retryLink")->isVisible());
}

TEST_F(Transfers, TheCauseOfAnEmptyListingAndAnAddressOfAnotherSite) {
    DemoOptions o;
    o.albums = 3;
    o.lockedAlbum = -1;
    open(&o);
    listAll();

    // Another site: said so, and the list stays.
    QString told;
    answerNextBox(QMessageBox::Ok, &told);
    ui().addressBox->setEditText(QStringLiteral("https://photos.example.com/demo/albums"));
    QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !told.isEmpty(); }));
    EXPECT_EQ(told, AddressProblem(QStringLiteral("https://photos.example.com/demo/albums")));
    EXPECT_TRUE(told.contains(QStringLiteral("photos.example.com"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("http://")) && told.contains(U(u"开头")));
    EXPECT_EQ(ui().albumGrid->rowCount(), 3);

    // No such member: the 404, not the antivirus advice.
    told.clear();
    answerNextBox(QMessageBox::Ok, &told);
    ui().addressBox->setEditText(QString::fromStdString(site->base()) + "/photos/nobody/albums/");
    QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !told.isEmpty(); }))
        << stage().toStdString() << " / " << ui().detailLine->text().toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("404"))) << told.toStdString();
    EXPECT_FALSE(told.contains(U(u"杀毒")));
}

// A listing cut short (a page before the announced end without albums) says so in the list's caption, beside
// the albums it found.
TEST_F(Transfers, AListingCutShortSaysSoInTheCaption) {
    DemoOptions o = StoreSite(6, 2);
    o.albumsPerPage = 2;
    o.emptyListPage = 2;
    open(&o);
    QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
    listingOver();
    EXPECT_EQ(ui().albumGrid->rowCount(), 2);
    EXPECT_EQ(window->findChild<QGroupBox*>("albumGroup")->title(), U(u"相册列表(共2个)(未完成)"));
    EXPECT_TRUE(ui().detailLine->text().contains("page 2 of 3 shows no album"))
        << ui().detailLine->text().toStdString();

    site->setFaults(false);
    QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
    listingOver();
    EXPECT_EQ(window->findChild<QGroupBox*>("albumGroup")->title(), U(u"相册列表(共6个)"));
}

// A job's notice is a box the job does not wait for: the listing has ended, and the window is back to its
// idle look, while the box still waits for the user.
TEST_F(Transfers, ANoticeHoldsNoJob) {
    DemoOptions o;
    o.albums = 1;
    open(&o);
    ui().addressBox->setEditText(QString::fromStdString(site->base()) + "/photos/nobody/albums/");
    QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
    QMessageBox* box = nullptr;
    ASSERT_TRUE(waitFor([&] {
        box = window->findChild<QMessageBox*>("messageBox");
        return box && box->isVisible();
    }));
    EXPECT_TRUE(box->text().contains(QStringLiteral("404"))) << box->text().toStdString();
    EXPECT_TRUE(waitFor([&] { return !runner->anyRunning(); })) << "the listing waits for the box";
    listingOver();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(ui().getAlbumsButton->text(), U(u"获取相册"));
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !window->findChild<QMessageBox*>("messageBox"); }));
}

// The transfer list after a download with one failing picture, the summary and its links; the export keeps
// its four columns.
TEST_F(Transfers, TheStateColumnAndTheSummaryAfterAFailedPicture) {
    DemoOptions o;
    o.albums = 2;
    o.photos = 4;
    o.lockedAlbum = -1;
    open(&o, [](DemoSite& s) { s.albums()[1].photos[2].failing = true; });
    listAll();
    const QByteArray csvBefore = ui().albumGrid->CsvBytes();
    QTest::mouseClick(ui().selectAllBox, Qt::LeftButton);
    QTest::mouseClick(ui().downloadButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return label("summaryLine")->isVisible(); }));
    EXPECT_EQ(ui().albumGrid->horizontalHeaderItem(AlbumGrid::kStateColumn)->text(), U(u"状态"));
    EXPECT_FALSE(ui().albumGrid->isColumnHidden(AlbumGrid::kStateColumn));
    EXPECT_EQ(albumState(0), U(u"完成"));
    EXPECT_EQ(albumState(1), U(u"失败 1"));
    const QString summary = label("summaryLine")->text();
    EXPECT_TRUE(summary.startsWith(U(u"下载完毕：2个相册，7张图片，"))) << summary.toStdString();
    EXPECT_TRUE(summary.endsWith(U(u"，1张失败"))) << summary.toStdString();
    EXPECT_TRUE(label("summaryFolderLink")->isVisible());
    EXPECT_TRUE(label("retryLink")->isVisible());
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Norvale"));
    EXPECT_EQ(ui().albumGrid->CsvBytes(), csvBefore);
    EXPECT_EQ(window->transfers().failedAlbums(), QList<int>{1});
    EXPECT_EQ(window->lastDownloadEnd().failedPictures, 1);
    EXPECT_FALSE(window->lastDownloadEnd().stopped);

    // "重试失败" downloads the album with the failure again, once the job is over.
    downloadOver();
    const int before = site->stats().pictures.load();
    emit label("retryLink")->linkActivated(QStringLiteral("#retry"));
    ASSERT_TRUE(waitFor([&] { return site->stats().pictures.load() > before; }));
    downloadOver();
    EXPECT_EQ(window->selectedAlbums(), QList<int>{1});
}

// The progress bar mid-download, and what a screen reader hears of the status lines and the bar.
TEST_F(Transfers, ProgressAndStatusLinesReachAssistiveTechnology) {
    DemoOptions o;
    o.albums = 1;
    o.photos = 20;
    o.latencyMs = 100;
    o.lockedAlbum = -1;
    open(&o);
    settings->changeDownloadLimits([](DownloadLimits& l) { l.threads = 1; });
    listAndDownloadAll();
    ASSERT_TRUE(waitFor([&] { return bar()->isVisible() && bar()->value() >= 2; }));
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("% - Norvale")))
        << window->windowTitle().toStdString();
    EXPECT_TRUE(waitFor([&] { return bar()->text().contains(QStringLiteral("MB/s")); }))
        << bar()->text().toStdString();
    EXPECT_TRUE(ui().albumGrid->albumState(0).startsWith(U(u"下载中 "))) << albumState(0).toStdString();
    QAccessibleInterface* barAccess = QAccessible::queryAccessibleInterface(bar());
    ASSERT_TRUE(barAccess && barAccess->valueInterface());
    EXPECT_GE(barAccess->valueInterface()->currentValue().toInt(), 2);
    ASSERT_TRUE(waitFor([&] { return stage() == U(u"下载完毕"); }));
    EXPECT_TRUE(ui().stageLine->accessibleName().isEmpty());
    QAccessibleInterface* stageAccess = QAccessible::queryAccessibleInterface(ui().stageLine);
    ASSERT_TRUE(stageAccess);
    EXPECT_EQ(stageAccess->text(QAccessible::Name), U(u"下载完毕"));
}

// Size and layout come back at the next start, from a file of their own; the settings file is untouched.
TEST_F(Transfers, TheWindowComesBackAsItWasLeft) {
    open();
    window->resize(777, 560); // fits the offscreen screen: start-up keeps it as it is
    const QSize left = window->size();
    QTest::mouseClick(ui().thumbnailBox, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return window->gridFiller().modeSwitch() == MODE_SWITCH_IDLE; }));
    QFile soft(dataDir.path() + "/soft.dat");
    const QByteArray settingsBefore = soft.open(QIODevice::ReadOnly) ? soft.readAll() : QByteArray();
    soft.close();
    window->close();
    EXPECT_TRUE(QFile::exists(WindowGeometry::FilePath(dataDir.path() + "/")));
    QFile again(dataDir.path() + "/soft.dat");
    EXPECT_EQ(again.open(QIODevice::ReadOnly) ? again.readAll() : QByteArray(), settingsBefore);

    reopen();
    if (HasFatalFailure()) return;
    EXPECT_EQ(window->size(), left);
    EXPECT_TRUE(ui().thumbnailBox->isChecked());

    // A size the screen cannot hold (a larger screen before, a larger scale now) is fitted to it.
    window->resize(3000, 2000);
    window->close();
    reopen();
    if (HasFatalFailure()) return;
    const QRect room = window->screen()->availableGeometry();
    EXPECT_LE(window->width(), std::max(room.width(), window->minimumSizeHint().width()));
    EXPECT_LE(window->height(), std::max(room.height(), window->minimumSizeHint().height()));
    EXPECT_LT(window->width(), 3000);
}

// A certificate the site cannot show trust for and a proxy that is not there are said in the window's words,
// with what to do in the window; libcurl's words are under the box's details.
TEST_F(Transfers, ACertificateAndADeadProxyAreSaidInTheWindowsWords) {
    open();
    environment.set("NORVALE_CA_BUNDLE", QByteArray());
    SelfSignedServer tls("<html></html>");
    environment.setAltHost(QByteArray("x.localhost:") + QByteArray::number(tls.port()));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 deadPort = closed.serverPort();
    closed.close();
    const QString proxy = QStringLiteral("127.0.0.1:%1").arg(deadPort);
    const struct {
        QString proxy, expected, details;
    } cases[] = {
        {QString(), U(u"网站的证书不受信任"), "certificate"},
        {"http://" + proxy, U(u"无法连接代理服务器 ") + proxy, "proxy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        ApplyProxyEverywhere(c.proxy);
        ui().addressBox->setEditText(QStringLiteral("https://demo.x.localhost:%1/albums").arg(tls.port()));
        QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
        QMessageBox* box = nullptr;
        ASSERT_TRUE(waitFor([&] {
            box = window->findChild<QMessageBox*>("messageBox");
            return box && box->isVisible();
        }));
        listingOver();
        ApplyProxyEverywhere(QString());
        for (const QString& said : {box->text(), ui().detailLine->toolTip() + ui().detailLine->text()}) {
            EXPECT_TRUE(said.contains(c.expected)) << said.toStdString();
            EXPECT_TRUE(said.contains(U(u"代理设置…"))) << said.toStdString(); // where to act
            for (const char* foreign : {"SSL", "NORVALE_CA_BUNDLE", "--cacert", "connect to", ", ", "; "})
                EXPECT_FALSE(said.contains(QLatin1String(foreign))) << said.toStdString();
        }
        EXPECT_TRUE(box->detailedText().contains(c.details)) << box->detailedText().toStdString();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !window->findChild<QMessageBox*>("messageBox"); }));
    }
}

// The state cell counts the pictures the status line counts: a video left out is in neither figure, in
// either layout; the thumbnails show "已下载" as the list's remark does.
TEST(TransferStates, TheStateCellCountsWhatTheStatusLineCounts) {
    QWidget window;
    AlbumGrid grid(&window);
    QProgressBar bar(&window);
    QLabel summary(&window), folderLink(&window), retryLink(&window);
    TransferView view({&grid, &bar, &summary, &folderLink, &retryLink, &window});
    AlbumRecord album;
    album.name = QStringLiteral("twelve items, one a video");
    album.pictureCount = 12;
    AlbumRecord downloaded;
    downloaded.name = QStringLiteral("before");
    downloaded.complete = true;
    downloaded.pictureCount = 5;
    using Step = DownloadProgress::Step;
    const auto step = [](Step s, int pictures, int items, int done) {
        DownloadProgress p;
        p.step = s;
        p.albumPosition = 1;
        p.albumPictures = pictures;
        p.albumItems = items;
        p.albumDone = done;
        return p;
    };
    const auto cell = [&](int i) { return grid.item(i / grid.thumbColumns(), i % grid.thumbColumns()); };
    for (const bool thumbnails : {false, true}) {
        SCOPED_TRACE(thumbnails ? "thumbnails" : "list");
        grid.LayoutAlbumGrid(thumbnails);
        if (thumbnails) {
            grid.FillThumbCell(0, album, QPixmap());
            grid.FillThumbCell(1, downloaded, QPixmap());
        } else {
            grid.FillAlbumRow(0, album);
            grid.FillAlbumRow(1, downloaded);
        }
        view.begin({0}, {12});
        view.progress(step(Step::AlbumStarted, 0, 0, 0));
        view.progress(step(Step::PictureFound, 11, 12, 0)); // the twelfth item is a video not wanted
        view.progress(step(Step::PictureDone, 11, 12, 6));
        // What the status line says of the same moment: "已下载6/11......".
        EXPECT_EQ(grid.albumState(0), U(u"下载中 6/11"));
        if (!thumbnails) continue;
        ASSERT_TRUE(cell(0) && cell(1));
        EXPECT_TRUE(cell(0)->data(AlbumGrid::kInfoRole).toString().endsWith(U(u"下载中 6/11")));
        EXPECT_EQ(cell(1)->data(AlbumGrid::kInfoRole).toString(), U(u"5张，已下载"));
    }
}

} // namespace
