// Keeping up with a store in the window: an album downloaded whole shows "已下载" after the next listing, and
// "只选新相册" selects the others.
#include "WindowFixture.h"
#include "ui/AlbumGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>

namespace {

class KeepUpWindow : public WindowTest {
protected:
    // A store of three albums of three pictures.
    void openStore() {
        DemoOptions o = StoreSite(3, 3);
        open(&o);
    }
    void list() {
        ui().stageLine->clear();
        QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return stage() == U(u"获取相册列表完成，共3个"); }))
            << stage().toStdString();
        listingOver();
    }
    QList<int> selectedRows() {
        QList<int> rows;
        for (const QModelIndex& i : ui().albumGrid->selectionModel()->selectedRows())
            rows << i.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

TEST_F(KeepUpWindow, TheNextListingMarksFinishedAlbumsAndSelectsTheNewOnes) {
    openStore();
    auto* newOnly = window->findChild<QCheckBox*>("newOnlyBox");
    ASSERT_TRUE(newOnly);
    EXPECT_EQ(newOnly->text(), U(u"只选新相册"));

    list();
    ui().albumGrid->selectRow(1);
    QTest::mouseClick(ui().downloadButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return stage() == U(u"下载完毕"); })) << stage().toStdString();
    downloadOver(); // "获取相册" is free again
    EXPECT_FALSE(window->lastDownloadEnd().stopped);
    EXPECT_EQ(window->lastDownloadEnd().failedPictures, 0);
    // Before the next listing the box already knows: the record is read when it is ticked.
    QTest::mouseClick(newOnly, Qt::LeftButton);
    EXPECT_EQ(selectedRows(), (QList<int>{0, 2}));

    list();
    EXPECT_FALSE(newOnly->isChecked());
    QStringList remarks;
    for (int r = 0; r < ui().albumGrid->rowCount(); ++r)
        remarks << ui().albumGrid->item(r, 3)->text();
    EXPECT_EQ(remarks, (QStringList{"", U(u"已下载"), ""}));
    QTest::mouseClick(newOnly, Qt::LeftButton);
    EXPECT_EQ(selectedRows(), (QList<int>{0, 2}));
    QTest::mouseClick(ui().selectAllBox, Qt::LeftButton);
    EXPECT_FALSE(newOnly->isChecked());
    EXPECT_EQ(selectedRows(), (QList<int>{0, 1, 2}));
    QTest::mouseClick(newOnly, Qt::LeftButton);
    EXPECT_FALSE(ui().selectAllBox->isChecked());
    EXPECT_EQ(selectedRows(), (QList<int>{0, 2}));
    QTest::mouseClick(newOnly, Qt::LeftButton);
    EXPECT_TRUE(selectedRows().isEmpty());
}

// "检查文件": a picture deleted after the download is found, its album no longer counts as downloaded, and
// "只选新相册" takes it again; with every file whole the box says so.
TEST_F(KeepUpWindow, CheckFilesFindsADeletedPicture) {
    openStore();
    auto* checkFiles = window->findChild<QAction*>("actionCheckFiles");
    ASSERT_TRUE(checkFiles);
    EXPECT_EQ(checkFiles->text(), U(u"检查文件"));
    QString said;
    answerNextBox(QMessageBox::Ok, &said);
    checkFiles->trigger(); // nothing downloaded yet
    ASSERT_TRUE(waitFor([&] { return !said.isEmpty(); }));
    EXPECT_TRUE(said.startsWith(U(u"这里还没有下载记录"))) << said.toStdString();

    list();
    QTest::mouseClick(ui().selectAllBox, Qt::LeftButton);
    QTest::mouseClick(ui().downloadButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return stage() == U(u"下载完毕"); })) << stage().toStdString();
    downloadOver();
    said.clear();
    answerNextBox(QMessageBox::Ok, &said);
    checkFiles->trigger();
    ASSERT_TRUE(waitFor([&] { return !said.isEmpty(); }));
    EXPECT_EQ(said, U(u"检查了1个会员文件夹中的9个文件，都完好"));

    const QString folder = dataDir.path() + "/save/demo/" + site->albums()[1].name + "/";
    const QStringList files = QDir(folder).entryList({"*.jpg", "*.png"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    ASSERT_TRUE(QFile::remove(folder + files[0]));
    said.clear();
    answerNextBox(QMessageBox::Ok, &said);
    checkFiles->trigger();
    ASSERT_TRUE(waitFor([&] { return !said.isEmpty(); }));
    EXPECT_TRUE(said.startsWith(U(u"检查了1个会员文件夹中的9个文件：1个相册的1个文件缺少或损坏")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(U(u"demo / ") + site->albums()[1].name + U(u"：1个文件缺少或损坏")))
        << said.toStdString();
    EXPECT_EQ(ui().albumGrid->item(1, AlbumGrid::kStateColumn)->text(), U(u"1个文件缺少或损坏"));
    EXPECT_TRUE(waitFor([&] { return checkFiles->isEnabled(); }));
    auto* newOnly = window->findChild<QCheckBox*>("newOnlyBox");
    QTest::mouseClick(newOnly, Qt::LeftButton);
    EXPECT_EQ(selectedRows(), (QList<int>{1}));
}

// "检查文件" checks every member folder under the save folder, not only the grid's store: a picture deleted
// in the other store's folder is found and its album named, with the member folders and files it read.
TEST_F(KeepUpWindow, CheckFilesReadsEveryStoreOfTheSaveFolder) {
    DemoOptions o = StoreSite(3, 3);
    o.otherStores = {QStringLiteral("second")};
    open(&o);
    const QString second = QString::fromStdString(site->storeBaseOf("second")) + "/albums";
    const QString first = ui().addressBox->currentText();
    for (const QString& address : {second, first}) {
        ui().addressBox->setEditText(address);
        list();
        QTest::mouseClick(ui().selectAllBox, Qt::LeftButton);
        QTest::mouseClick(ui().downloadButton, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return stage() == U(u"下载完毕"); })) << stage().toStdString();
        downloadOver();
    }
    const DemoAlbum& damaged = site->albumsOf("second")[2];
    const QString folder = dataDir.path() + "/save/second/" + damaged.name + "/";
    const QStringList files = QDir(folder).entryList({"*.jpg", "*.png"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << folder.toStdString();
    ASSERT_TRUE(QFile::remove(folder + files[0]));

    QString said;
    answerNextBox(QMessageBox::Ok, &said);
    window->findChild<QAction*>("actionCheckFiles")->trigger();
    ASSERT_TRUE(waitFor([&] { return !said.isEmpty(); }));
    EXPECT_TRUE(said.startsWith(U(u"检查了2个会员文件夹中的18个文件：1个相册的1个文件缺少或损坏")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(U(u"second / ") + damaged.name + U(u"：1个文件缺少或损坏")))
        << said.toStdString();
    for (int row = 0; row < 3; ++row) // the grid's store is whole
        EXPECT_NE(ui().albumGrid->item(row, AlbumGrid::kStateColumn)->text(), U(u"1个文件缺少或损坏"));
}

} // namespace
