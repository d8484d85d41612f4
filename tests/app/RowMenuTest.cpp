// The grid's context menu: "打开文件夹" opens the folder a download gives the album, named by the naming
// rules, not a folder that only bears the album's title.
#include "WindowFixture.h"

#include "app/RowMenu.h"
#include "ui/UrlOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QMenu>

namespace {

class RowMenuTest : public WindowTest {};

TEST_F(RowMenuTest, OpenFolderFollowsTheNamingRules) {
    DemoOptions o;
    o.albums = 3;
    o.lockedAlbum = -1;
    open(&o);
    settings->changeNamingRules([](NamingRules& n) { n.folderPrefix = QStringLiteral("店-"); });
    QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
    listingOver();
    ASSERT_EQ(window->albums().records.size(), 3u);
    const QString name = window->albums().records[0].name;
    const QString member = dataDir.path() + "/save/demo/";
    // A folder with the bare title as well: the menu must not take it for the album's.
    ASSERT_TRUE(QDir().mkpath(member + name));
    ASSERT_TRUE(QDir().mkpath(member + U(u"店-") + name));

    QList<QUrl> asked;
    UrlOpener::ReplaceForTests([&asked](const QUrl& url) {
        asked.append(url);
        return true;
    });
    ASSERT_TRUE(waitFor([&] { return ui().albumGrid->rowCount() == 3 && ui().albumGrid->item(0, 0); }));
    RowMenu* rows = window->findChild<RowMenu*>();
    ASSERT_NE(rows, nullptr);
    const QRect cell = ui().albumGrid->visualItemRect(ui().albumGrid->item(0, 0));
    std::unique_ptr<QMenu> menu(rows->menuAt(cell.center()));
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
        if (a->text() == U(u"打开文件夹")) a->trigger();
    UrlOpener::ReplaceForTests([](const QUrl& url) { return QDesktopServices::openUrl(url); });

    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(QDir::cleanPath(asked.first().toLocalFile()), QDir::cleanPath(member + U(u"店-") + name));
}

} // namespace
