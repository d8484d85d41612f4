// Nothing listed is lost by the window: the last listing comes back after a close, a listing that fails at
// once leaves the grid as it was, a listing cut short says so and offers to list again, and every close
// request ends the window.
#include "WindowFixture.h"

#include "app/LastListing.h"
#include "ui/MessageBox.h"

#include <QCloseEvent>
#include <QWindow>

namespace {

class ListingKept : public WindowTest {
protected:
    void list() {
        QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
        listingOver();
    }
    QStringList names() {
        QStringList out;
        for (const AlbumRecord& a : window->albums().records)
            out << a.name;
        return out;
    }
    // The window goes and a new one starts on the same data folder, as at the next start of the program.
    void restart() {
        window->close();
        controls.reset();
        window.reset();
        runner.reset();
        settings.reset();
        open();
    }
    QString caption() { return ui().albumGroup->title(); }
    QLabel* relistLink() { return window->findChild<QLabel*>("relistLink"); }
};

TEST_F(ListingKept, TheLastListingComesBackAfterACloseAndARestart) {
    DemoOptions o;
    o.albums = 7;
    o.lockedAlbum = -1;
    open(&o);
    list();
    const QStringList listed = names();
    ASSERT_EQ(listed.size(), 7);
    ui().albumGrid->SortByColumn(1);
    ui().albumGrid->SelectAlbums({1, 4});
    const QStringList sortedRows = [&] {
        QStringList rows;
        for (int r = 0; r < ui().albumGrid->rowCount(); ++r)
            rows << ui().albumGrid->item(r, 1)->text();
        return rows;
    }();

    restart();
    EXPECT_EQ(names(), listed) << "the albums in the site's order";
    EXPECT_EQ(ui().albumGrid->rowCount(), 7);
    EXPECT_TRUE(caption().contains(U(u"上次的列表（"))) << caption().toStdString();
    QList<int> chosen = window->selectedAlbums(); // in the grid's order
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (QList<int>{1, 4}));
    EXPECT_EQ(ui().albumGrid->sortColumn(), 1);
    for (int r = 0; r < ui().albumGrid->rowCount(); ++r)
        EXPECT_EQ(ui().albumGrid->item(r, 1)->text(), sortedRows[r]) << r;
    EXPECT_TRUE(ui().downloadButton->isEnabled()) << "the kept selection can be downloaded at once";

    // Listing again replaces it, and the mark goes.
    list();
    EXPECT_FALSE(caption().contains(U(u"上次的列表"))) << caption().toStdString();
    EXPECT_EQ(names(), listed);

    // A start with nothing to paste shows the kept albums' address, ready to be listed again.
    const QString address = window->addressText();
    startWithoutAddress = true;
    restart();
    EXPECT_EQ(window->addressText(), address);
    EXPECT_EQ(names(), listed);
}

// The kept file is outside input: a name that would climb out of the member folder is cleaned as a listing
// cleans it, and an album without a web address is not taken.
TEST_F(ListingKept, AKeptListingIsCheckedBeforeItsNamesBecomeFolders) {
    LastListing last;
    last.address = QStringLiteral("https://demo.x.yupoo.com/albums");
    last.member.ownerFolder = QStringLiteral("../../owner/");
    last.member.subFolder = QStringLiteral("../sub/");
    AlbumRecord climbing;
    climbing.name = QStringLiteral("../../etc");
    climbing.address = QStringLiteral("https://demo.x.yupoo.com/albums/1");
    AlbumRecord local;
    local.name = QStringLiteral("local");
    local.address = QStringLiteral("file:///etc/passwd");
    last.albums = {climbing, local};
    const QString dir = dataDir.path() + "/";
    ASSERT_TRUE(last.save(dir));
    const std::optional<LastListing> back = LastListing::Load(dir);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->albums.size(), 1u);
    EXPECT_FALSE(back->albums[0].name.contains(u'/')) << back->albums[0].name.toStdString();
    EXPECT_FALSE(back->member.ownerFolder.chopped(1).contains(u'/'))
        << back->member.ownerFolder.toStdString();
    EXPECT_NE(back->member.ownerFolder.left(2), QStringLiteral(".."));
    EXPECT_TRUE(back->member.subFolder.contains(QStringLiteral("sub"))) << "the sub-folder comes back";
    for (const QString& folder : {back->member.ownerFolder, back->member.subFolder}) {
        EXPECT_FALSE(folder.chopped(folder.isEmpty() ? 0 : 1).contains(u'/')) << folder.toStdString();
        EXPECT_NE(folder.left(2), QStringLiteral("..")) << folder.toStdString();
    }
}

TEST_F(ListingKept, AListingThatFailsAtOnceLeavesTheGridAsItWas) {
    DemoOptions o;
    o.albums = 5;
    o.lockedAlbum = -1;
    open(&o);
    list();
    const QStringList listed = names();
    const QString before = caption();
    ui().addressBox->setEditText(QString::fromStdString(site->base()) + "/photos/nobody/albums/");
    answerNextBox(QMessageBox::Ok); // the notice of why nothing was found
    list();
    EXPECT_TRUE(stage().startsWith(U(u"获取相册列表失败："))) << stage().toStdString();
    EXPECT_FALSE(stage().contains(U(u"完成")));
    EXPECT_EQ(names(), listed);
    EXPECT_EQ(ui().albumGrid->rowCount(), 5);
    EXPECT_EQ(caption(), before);
}

TEST_F(ListingKept, ACutListingSaysSoAndIsListedAgainWhole) {
    DemoOptions o;
    o.albums = 6;
    o.albumsPerPage = 2;
    o.failingListPage = 2;
    o.lockedAlbum = -1;
    open(&o);
    list();
    EXPECT_EQ(stage(), U(u"获取相册列表未完成，共2个"));
    EXPECT_TRUE(caption().contains(U(u"(未完成)"))) << caption().toStdString();
    EXPECT_TRUE(ui().detailLine->text().startsWith(U(u"获取第2页失败：")))
        << ui().detailLine->text().toStdString();
    ASSERT_TRUE(relistLink()->isVisible());

    site->setFaults(false);
    ui().addressBox->setEditText(QStringLiteral("typed over"));
    emit relistLink()->linkActivated(QStringLiteral("#relist"));
    listingOver();
    EXPECT_EQ(ui().addressBox->currentText(), site->memberListAddress());
    EXPECT_EQ(stage(), U(u"获取相册列表完成，共6个"));
    EXPECT_FALSE(caption().contains(U(u"(未完成)")));
    EXPECT_FALSE(relistLink()->isVisible());
}

// A close request, as a window manager sends it, ends the window every time: with albums listed and a notice
// still on screen too (a box modal to the window would swallow the request).
TEST_F(ListingKept, EveryCloseRequestEndsTheWindow) {
    DemoOptions o;
    o.albums = 3;
    o.lockedAlbum = -1;
    open(&o);
    list();
    for (int i = 0; i < 10; ++i) {
        if (i > 0) open();
        if (i % 2 == 1) MessageBox::Notify(window.get(), QStringLiteral("notice"));
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << i;
        bool ended = false;
        QObject::connect(window.get(), &MainWindow::closed, [&ended] { ended = true; });
        QCloseEvent request;
        QApplication::sendEvent(window->windowHandle(), &request);
        EXPECT_TRUE(request.isAccepted()) << i;
        EXPECT_TRUE(ended) << i;
        EXPECT_FALSE(window->isVisible()) << i;
        controls.reset();
        window.reset();
        runner.reset();
        settings.reset();
    }
}

// A long message is cut in the status line, whole in its tool tip, and never widens the window.
TEST_F(ListingKept, ALongStatusTextDoesNotWidenTheWindow) {
    open();
    const int width = window->width();
    const QString longText = QString(600, u'长');
    window->setStageText(longText);
    window->setDetailText(longText);
    QApplication::processEvents();
    EXPECT_EQ(window->width(), width);
    EXPECT_LT(window->minimumSizeHint().width(), width);
    EXPECT_EQ(ui().stageLine->text(), longText);
}

} // namespace
