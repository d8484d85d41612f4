// Keeping up with a store in the window: an album downloaded whole shows "已下载" after the next listing, and
// "只选新相册" selects the others.
#include "WindowFixture.h"

#include <QCheckBox>

namespace {

class KeepUpWindow : public WindowTest {
protected:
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
    DemoOptions o;
    o.layout = DemoLayout::Store;
    o.albums = 3;
    o.photos = 3;
    o.lockedAlbum = -1;
    open(&o);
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

} // namespace
