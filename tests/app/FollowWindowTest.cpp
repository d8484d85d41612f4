// The window's "关注" menu and its dialog, on real widgets: follow the address in the window, check every
// entry in the background with the counts coming in, open an entry into the window with its new albums
// selected, remove one, and Escape.
#include "WindowFixture.h"
#include "app/FollowCommands.h"
#include "follow/FollowList.h"
#include "settings/TextSettings.h"
#include "ui/FollowDialog.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTableWidget>

namespace {

class FollowWindow : public WindowTest {
protected:
    virtual DemoOptions stores() const {
        DemoOptions o = StoreSite(4, 2);
        o.otherStores = {QStringLiteral("second")};
        return o;
    }
    void SetUp() override {
        const DemoOptions o = stores();
        open(&o);
    }
    QAction* action(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
    QString storeB() const { return QString::fromStdString(site->storeBaseOf("second")) + "/albums"; }
    QList<FollowEntry> entries() {
        QList<FollowEntry> list;
        EXPECT_TRUE(ReadFollowList(dataDir.path(), list));
        return list;
    }
    QTableWidget* table() { return window->follow().dialog()->findChild<QTableWidget*>("entryTable"); }
    QPushButton* button(const char* name) {
        return window->follow().dialog()->findChild<QPushButton*>(QLatin1String(name));
    }
};

TEST_F(FollowWindow, FollowCheckOpenAndRemove) {
    // "关注当前地址" takes the address and save boxes, asks what to download (here: everything); the same
    // address again is refused with a word.
    answerNextBox(QMessageBox::Yes);
    action("actionFollowCurrent")->trigger();
    ui().addressBox->setEditText(storeB());
    answerNextBox(QMessageBox::Yes);
    action("actionFollowCurrent")->trigger();
    QString said;
    answerNextBox(QMessageBox::Ok, &said);
    action("actionFollowCurrent")->trigger();
    EXPECT_TRUE(said.contains(u"已经关注了这个地址")) << said.toStdString();
    ASSERT_EQ(entries().size(), 2);
    EXPECT_EQ(entries()[0].save, QDir::cleanPath(dataDir.path() + "/save/"));

    action("actionManageFollowed")->trigger();
    FollowDialog* dialog = window->follow().dialog();
    ASSERT_TRUE(dialog && dialog->isVisible());
    ASSERT_EQ(table()->rowCount(), 2);
    EXPECT_EQ(table()->item(1, 0)->text(), storeB());
    EXPECT_EQ(table()->item(1, 6)->text(), u"从未检查");

    // The check runs beside the window; the new counts come in, and nothing is downloaded.
    QSignalSpy ended(&window->follow(), &FollowCommands::jobEnded);
    QTest::mouseClick(button("checkButton"), Qt::LeftButton);
    EXPECT_EQ(button("checkButton")->text(), u"停止");
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_EQ(button("checkButton")->text(), u"检查全部更新");
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(table()->item(row, 2)->text(), "4");
        EXPECT_EQ(table()->item(row, 4)->text(), "4");
    }
    EXPECT_TRUE(ui().detailLine->text().contains(u"共8个新相册")) << ui().detailLine->text().toStdString();
    EXPECT_EQ(site->stats().pictures.load(), 0);
    EXPECT_EQ(entries()[1].fresh, 4);

    // Opened into the window: listed, its new albums selected.
    dialog->selectEntry(1);
    QTest::mouseClick(button("openButton"), Qt::LeftButton);
    listingOver();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(ui().addressBox->currentText(), storeB());
    EXPECT_EQ(window->selectedAlbums().size(), 4);

    // Removed after a question whose default is No.
    action("actionManageFollowed")->trigger();
    dialog->selectEntry(0);
    answerNextBox(QMessageBox::Yes);
    QTest::mouseClick(button("removeButton"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return table()->rowCount() == 1; }));
    EXPECT_EQ(entries().size(), 1);
    EXPECT_EQ(entries()[0].address, storeB());

    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

// "下载全部新相册" from the menu: every entry's new albums arrive and the dialog's counts say so.
TEST_F(FollowWindow, DownloadAllNewAlbums) {
    ui().addressBox->setEditText(storeB());
    answerNextBox(QMessageBox::Yes);
    action("actionFollowCurrent")->trigger();
    action("actionManageFollowed")->trigger();
    QSignalSpy ended(&window->follow(), &FollowCommands::jobEnded);
    action("actionDownloadFollowed")->trigger();
    EXPECT_FALSE(action("actionCheckFollowed")->isEnabled());
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_TRUE(action("actionCheckFollowed")->isEnabled());
    EXPECT_EQ(site->stats().pictures.load(), 4 * 2);
    EXPECT_EQ(table()->item(0, 3)->text(), "4");
    EXPECT_EQ(table()->item(0, 4)->text(), "0");
    EXPECT_TRUE(ui().detailLine->text().contains(u"下载了4个新相册"))
        << ui().detailLine->text().toStdString();
}

// A notice album shows in the grid marked "已忽略", and "只选新相册" leaves it out.
TEST_F(FollowWindow, ANoticeAlbumIsShownButNeverSelectedAsNew) {
    ASSERT_TRUE(WriteSkipTitles(dataDir.path(), QStringLiteral("contact us")));
    site->albums()[1].name = QStringLiteral("Contact Us");
    QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
    listingOver();
    ASSERT_EQ(ui().albumGrid->rowCount(), 4);
    EXPECT_EQ(ui().albumGrid->item(1, 3)->text(), u"已忽略");
    EXPECT_EQ(ui().albumGrid->item(0, 3)->text(), "");
    window->findChild<QCheckBox*>("newOnlyBox")->setChecked(true);
    EXPECT_EQ(window->selectedAlbums(), (QList<int>{0, 2, 3}));
}

// Followed from the grid's listing "from now on": the question names the store's album count, what is
// listed then is never new, an album listed later is.
TEST_F(FollowWindow, FollowFromNowOn) {
    QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
    listingOver();
    QString asked;
    answerNextBox(QMessageBox::No, &asked);
    action("actionFollowCurrent")->trigger();
    EXPECT_TRUE(asked.contains(u"下载现有的4个相册")) << asked.toStdString();
    EXPECT_TRUE(asked.contains(u"只下载以后的新相册")) << asked.toStdString();
    ASSERT_EQ(entries().size(), 1);
    EXPECT_TRUE(entries()[0].fromNow);

    QSignalSpy ended(&window->follow(), &FollowCommands::jobEnded);
    ASSERT_TRUE(window->follow().checkAll());
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_EQ(entries()[0].fresh, 0);
    EXPECT_EQ(entries()[0].seen, 4);
    site->addAlbum(QStringLiteral("demo"));
    ASSERT_TRUE(window->follow().checkAll());
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_EQ(entries()[0].fresh, 1);
}

// Followed from now on with no listing in the grid: the first check marks what it lists as seen.
TEST_F(FollowWindow, FollowFromNowOnWithoutAListing) {
    QString asked;
    answerNextBox(QMessageBox::No, &asked);
    action("actionFollowCurrent")->trigger();
    EXPECT_TRUE(asked.contains(u"下载现有的相册")) << asked.toStdString();
    ASSERT_EQ(entries().size(), 1);
    EXPECT_TRUE(entries()[0].seenPending);
    QSignalSpy ended(&window->follow(), &FollowCommands::jobEnded);
    ASSERT_TRUE(window->follow().downloadAll());
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_FALSE(entries()[0].seenPending);
    EXPECT_EQ(entries()[0].seen, 4);
    EXPECT_EQ(entries()[0].fresh, 0);
    EXPECT_EQ(site->stats().pictures.load(), 0);
}

// An album whose pictures fail is named in the dialog: the problem column says "1个相册失败", its tool tip
// lists the album.
TEST_F(FollowWindow, AFailedAlbumIsNamedInTheDialog) {
    site->albums()[2].photos[0].failing = true;
    const QString bad = site->albums()[2].name;
    answerNextBox(QMessageBox::Yes);
    action("actionFollowCurrent")->trigger();
    action("actionManageFollowed")->trigger();
    QSignalSpy ended(&window->follow(), &FollowCommands::jobEnded);
    action("actionDownloadFollowed")->trigger();
    ASSERT_TRUE(ended.wait(60000));
    QTableWidgetItem* problem = table()->item(0, 7);
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->text().startsWith(u"1个相册失败")) << problem->text().toStdString();
    EXPECT_TRUE(problem->toolTip().contains(bad)) << problem->toolTip().toStdString();
    EXPECT_TRUE(ui().detailLine->text().contains(u"下载了3个新相册，1个相册失败"))
        << ui().detailLine->text().toStdString();
}

class ManyAlbumsFollowWindow : public FollowWindow {
protected:
    DemoOptions stores() const override { return StoreSite(kAskAboveAlbums + 1, 1); }
};

// "下载全部新相册" of more than a few dozen albums asks first, with how many and from how many stores; No
// downloads nothing.
TEST_F(ManyAlbumsFollowWindow, DownloadingManyAlbumsAsksFirst) {
    answerNextBox(QMessageBox::Yes);
    action("actionFollowCurrent")->trigger();
    QSignalSpy ended(&window->follow(), &FollowCommands::jobEnded);
    QString asked;
    answerNextBox(QMessageBox::No, &asked);
    ASSERT_TRUE(window->follow().downloadAll());
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_TRUE(asked.contains(QStringLiteral("1个关注的地址下载%1个新相册").arg(kAskAboveAlbums + 1)))
        << asked.toStdString();
    EXPECT_EQ(site->stats().pictures.load(), 0);
}

class SlowFollowWindow : public FollowWindow {
protected:
    DemoOptions stores() const override {
        DemoOptions o = FollowWindow::stores();
        o.latencyMs = 300;
        return o;
    }
};

// The window's close box during "下载全部新相册" asks as during its own download: No keeps the sync running,
// Yes ends it and waits for it.
TEST_F(SlowFollowWindow, ClosingDuringTheDownloadOfNewAlbumsAsksFirst) {
    answerNextBox(QMessageBox::Yes);
    action("actionFollowCurrent")->trigger();
    action("actionDownloadFollowed")->trigger();
    ASSERT_TRUE(window->mode().testFlag(WindowMode::Syncing));
    // The check comes first; then the download.
    ASSERT_TRUE(waitFor([&] { return ui().detailLine->text().contains(u"正在下载"); }));
    QString asked;
    answerNextBox(QMessageBox::No, &asked);
    window->close();
    EXPECT_EQ(asked, U(u"正在下载，确定退出？"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(runner->running(JobKind::Sync)) << "the close box cut the sync";

    answerNextBox(QMessageBox::Yes);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(runner->anyRunning());
}

} // namespace
