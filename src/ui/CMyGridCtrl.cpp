/*
 * Shows albums as read-only rows of text and reports which ones the user selected. The constructor
 * lays out the header and columns, after which each call of FillAlbumRow appends one row. The
 * album's index travels in the data of the row's first cell, and selectedAlbums reads it back from
 * there, so its answer does not depend on row numbers.
 */
#include "ui/CMyGridCtrl.h"

#include "listing/AlbumList.h"

#include <QHeaderView>
#include <QSet>

namespace {

struct Column {
    const char16_t* title;
    int width;
};
// A width of 0 hides a column, as with the last two. The number of entries sets the column count,
// so FillAlbumRow needs a text for each entry.
const Column kColumns[] = {{u"序号", 50}, {u"名称", 575}, {u"数量", 50}, {u"备注", 100}, {u"", 0}, {u"", 0}};

} // namespace

CMyGridCtrl::CMyGridCtrl(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true); // selected rows can be dragged out as text
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setAccessibleName(QString::fromUtf16(u"相册列表"));
    LayoutAlbumGrid();
}

void CMyGridCtrl::LayoutAlbumGrid() {
    clear();
    // clear() empties the cells and headers but keeps the table's size, so the rows have to be
    // removed separately.
    setRowCount(0);
    setColumnCount(static_cast<int>(std::size(kColumns)));
    for (int c = 0; c < columnCount(); ++c) {
        auto* header = new QTableWidgetItem(QString::fromUtf16(kColumns[c].title));
        setHorizontalHeaderItem(c, header);
        setColumnWidth(c, kColumns[c].width);
        setColumnHidden(c, kColumns[c].width == 0);
    }
    // The name takes whatever room the window has beyond the other columns.
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void CMyGridCtrl::FillAlbumRow(int albumIndex, const ST_PERLISTRECORD& r) {
    const int row = rowCount();
    insertRow(row);
    const QString texts[] = {QString::asprintf("%04d", row + 1),
                             r.strName,
                             CountText(r.nPicCount),
                             RemarkText(r.nFlags),
                             QString(),
                             QString()};
    for (int c = 0; c < columnCount(); ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        if (c == 0) item->setData(kAlbumRole, albumIndex);
        if (c == 0 || c == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, c, item);
    }
}

QList<int> CMyGridCtrl::selectedAlbums() const {
    QSet<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        rows.insert(i.row());
    // The set leaves one entry per row however many of its cells are selected, but has no order:
    // cells in rows 4, 2 and 2 become rows 2 and 4 after the sort.
    QList<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end());
    QList<int> albums;
    for (int row : sorted)
        if (const QTableWidgetItem* first = item(row, 0)) albums.append(first->data(kAlbumRole).toInt());
    return albums;
}
