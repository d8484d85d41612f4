// The album grid on its own: the export's bytes, the thumbnails' rows.
#include "ui/AlbumGrid.h"
#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "text/CodePages.h"

#include <gtest/gtest.h>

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

} // namespace
