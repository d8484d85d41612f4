// The album grid on its own: the export's bytes, the thumbnails' rows.
#include "ui/AlbumGrid.h"
#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "text/CodePages.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

namespace {

// Page texts lose their quotes to the name cleaning; any cell text is written by the same rules.
TEST(GridCsv, QuotesApostrophesAndCommasInCells) {
    AlbumGrid grid;
    grid.setRowCount(1);
    const QString cells[] = {"say \"hi\"", "it's", "a,b", U(u"中文"), "", ""};
    for (int c = 0; c < 6; ++c)
        grid.setItem(0, c, new QTableWidgetItem(cells[c]));
    EXPECT_EQ(grid.CsvBytes(), WideToGbk(U(u"say \"\"hi\"\",its,a','b,中文,,,\r\n")));
}

// As many thumbnails a row as the width holds, at two widths; the chosen albums stay chosen when the
// cells move; every cell has its count, a protected one its lock, a missing cover a placeholder.
TEST(GridThumbnails, RowsFollowTheWidth) {
    AlbumGrid grid;
    grid.resize(4 * 129 + 60, 500);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.LayoutAlbumGrid(true);
    for (int i = 0; i < 20; ++i) {
        AlbumRecord r;
        r.name = QStringLiteral("album %1").arg(i);
        r.pictureCount = i + 1;
        r.flags = i == 3 ? uint32_t(ALBUM_ENCRYPTED) : 0u;
        grid.FillThumbCell(i, r, QPixmap());
    }
    const int cell = AlbumGrid::kThumbWidth + 2 * AlbumGrid::kCellMargin;
    const int narrow = grid.thumbColumns();
    EXPECT_EQ(narrow, grid.viewport()->width() / cell);
    EXPECT_EQ(grid.columnCount(), narrow);
    grid.SelectAlbums({2, 13});

    grid.resize(9 * 129 + 60, 500);
    QTest::qWait(0);
    const int wide = grid.thumbColumns();
    EXPECT_GT(wide, narrow);
    EXPECT_EQ(wide, grid.viewport()->width() / cell);
    EXPECT_EQ(grid.item(13 / wide, 13 % wide)->data(AlbumGrid::kAlbumRole).toInt(), 13);
    EXPECT_EQ(grid.selectedAlbums(), (QList<int>{2, 13}));

    const QTableWidgetItem* locked = grid.item(3 / wide, 3 % wide);
    EXPECT_EQ(locked->data(AlbumGrid::kInfoRole).toString(), U(u"4张，加密"));
    EXPECT_TRUE(locked->data(AlbumGrid::kLockedRole).toBool());
    EXPECT_EQ(grid.item(0, 1)->data(AlbumGrid::kInfoRole).toString(), U(u"2张"));
    EXPECT_FALSE(grid.item(0, 1)->icon().isNull()); // the placeholder
    EXPECT_EQ(grid.item(0, 1)->data(Qt::AccessibleTextRole).toString(), U(u"2.album 1，2张"));
}

// Names sort as people sort them, numbers by value; a click on "序号" gives back the site's order, and with
// it the numbers the command line's album choice uses.
TEST(GridSort, NumbersInNamesByValueAndTheNumberColumnRestoresTheSiteOrder) {
    AlbumGrid grid;
    grid.resize(800, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QString names[] = {U(u"复古围巾 221"), U(u"复古围巾 70"), U(u"复古围巾 9"), U(u"复古围巾 1000")};
    for (int i = 0; i < 4; ++i) {
        AlbumRecord r;
        r.name = names[i];
        grid.FillAlbumRow(i, r);
    }
    QHeaderView* header = grid.horizontalHeader();
    const auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    const auto rows = [&](int column) {
        QStringList texts;
        for (int r = 0; r < grid.rowCount(); ++r)
            texts << grid.item(r, column)->text();
        return texts;
    };
    const QStringList numbers{"0001", "0002", "0003", "0004"};
    click(1);
    EXPECT_EQ(rows(1), (QStringList{names[2], names[1], names[0], names[3]}));
    EXPECT_EQ(rows(0), numbers); // renumbered as shown
    click(1);
    EXPECT_EQ(rows(1), (QStringList{names[3], names[0], names[1], names[2]}));
    click(0);
    EXPECT_EQ(rows(1), (QStringList{names[0], names[1], names[2], names[3]}));
    EXPECT_EQ(rows(0), numbers);
    for (int r = 0; r < grid.rowCount(); ++r)
        EXPECT_EQ(grid.albumAtRow(r), r);
    EXPECT_FALSE(header->isSortIndicatorShown());
}

} // namespace
