// The album grid on its own: the export's bytes.
#include "ui/AlbumGrid.h"
#include "base/Utf16.h"
#include "text/CodePages.h"

#include <gtest/gtest.h>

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

} // namespace
