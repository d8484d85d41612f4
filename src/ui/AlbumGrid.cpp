#include "ui/AlbumGrid.h"

#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "text/CodePages.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelection>
#include <QLocale>
#include <QMap>
#include <QMimeData>
#include <QSet>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

struct Column {
    const char16_t* title;
    int width;
};
const Column kColumns[] = {{u"序号", 50}, {u"名称", 575}, {u"数量", 50}, {u"备注", 100}, {u"", 0}, {u"", 0}};

// Thumbnail cells draw their picture above their text.
class PictureAboveText : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->decorationPosition = QStyleOptionViewItem::Top;
        option->displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
    }
};

} // namespace

AlbumGrid::AlbumGrid(QWidget* parent)
    : QTableWidget(parent), m_listDelegate(new QStyledItemDelegate(this)),
      m_thumbDelegate(new PictureAboveText(this)) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true); // selected cells can be dragged out as text; nothing is dropped in
    setDragDropMode(QAbstractItemView::DragOnly);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    setAccessibleName(U(u"相册列表"));
    setStyleSheet(
        QStringLiteral("QTableWidget { gridline-color: #c8d3dc; alternate-background-color: #f2f6f9; }"
                       "QTableWidget::item:selected { background: #2d7fc1; color: white; }"));
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &AlbumGrid::SortByColumn);
    LayoutAlbumGrid(false);
}

void AlbumGrid::LayoutAlbumGrid(bool thumbnails) {
    m_thumbnails = thumbnails;
    m_sortColumn = -1;
    clear();
    setRowCount(0);
    setItemDelegate(thumbnails ? m_thumbDelegate : m_listDelegate);
    if (thumbnails) {
        setColumnCount(kThumbColumns);
        horizontalHeader()->hide();
        for (int c = 0; c < kThumbColumns; ++c) {
            horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
            setColumnHidden(c, false);
            setColumnWidth(c, kThumbWidth + 2 * kCellMargin);
        }
        setIconSize(QSize(kThumbWidth, kThumbHeight));
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setAlternatingRowColors(false);
        setShowGrid(false);
        return;
    }
    setColumnCount(static_cast<int>(std::size(kColumns)));
    horizontalHeader()->show();
    for (int c = 0; c < columnCount(); ++c) {
        setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf16(kColumns[c].title)));
        horizontalHeader()->setSectionResizeMode(c, QHeaderView::Interactive);
        setColumnWidth(c, kColumns[c].width);
        setColumnHidden(c, kColumns[c].width == 0);
    }
    // The name takes whatever room the window has beyond the other columns.
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    horizontalHeader()->setSectionsClickable(true);
    setIconSize(QSize());
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(true);
    setShowGrid(true);
}

void AlbumGrid::FillAlbumRow(int albumIndex, const AlbumRecord& r) {
    const int row = rowCount();
    insertRow(row);
    const QString texts[] = {QString::asprintf("%04d", row + 1),
                             r.strName,
                             CountText(r.nPicCount),
                             RowRemarkText(r),
                             QString(),
                             QString()};
    for (int c = 0; c < columnCount(); ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        if (c == 0) item->setData(kAlbumRole, albumIndex);
        if (c == 0 || c == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, c, item);
    }
}

void AlbumGrid::FillThumbCell(int albumIndex, const AlbumRecord& r, const QPixmap& cover) {
    const int row = albumIndex / kThumbColumns, column = albumIndex % kThumbColumns;
    while (rowCount() <= row) {
        insertRow(rowCount());
        setRowHeight(rowCount() - 1, kThumbHeight + 10 + fontMetrics().height());
    }
    auto* item = new QTableWidgetItem(QStringLiteral("%1.%2").arg(albumIndex + 1).arg(r.strName));
    item->setData(kAlbumRole, albumIndex);
    item->setToolTip(r.strName);
    if (!cover.isNull()) item->setIcon(QIcon(cover));
    setItem(row, column, item);
}

void AlbumGrid::SetThumbPicture(int albumIndex, const QPixmap& cover) {
    if (!m_thumbnails) return;
    if (QTableWidgetItem* it = item(albumIndex / kThumbColumns, albumIndex % kThumbColumns))
        if (it->data(kAlbumRole).toInt() == albumIndex) it->setIcon(QIcon(cover));
}

QList<int> AlbumGrid::selectedAlbums() const {
    QList<int> albums;
    if (m_thumbnails) {
        // Cell by cell, row by row; empty cells of the last row carry no album.
        for (int r = 0; r < rowCount(); ++r)
            for (int c = 0; c < columnCount(); ++c) {
                const QTableWidgetItem* it = item(r, c);
                if (it && it->isSelected() && it->data(kAlbumRole).isValid())
                    albums.append(it->data(kAlbumRole).toInt());
            }
        return albums;
    }
    QSet<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        rows.insert(i.row());
    QList<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end());
    for (int row : sorted)
        if (const QTableWidgetItem* first = item(row, 0)) albums.append(first->data(kAlbumRole).toInt());
    return albums;
}

void AlbumGrid::SelectAlbums(const QSet<int>& albums) {
    QItemSelection chosen;
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            const QTableWidgetItem* it = item(r, c);
            if (!it || !it->data(kAlbumRole).isValid() || !albums.contains(it->data(kAlbumRole).toInt()))
                continue;
            // A row stands for its album as a whole; a cell only for itself.
            const QModelIndex left = model()->index(r, m_thumbnails ? c : 0);
            const QModelIndex right = model()->index(r, m_thumbnails ? c : columnCount() - 1);
            chosen.select(left, right);
            if (!m_thumbnails) break;
        }
    }
    selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
}

QMimeData* AlbumGrid::mimeData(const QList<QTableWidgetItem*>& items) const {
    QMimeData* data = QTableWidget::mimeData(items);
    QMap<int, QMap<int, QString>> cells;
    for (const QTableWidgetItem* it : items)
        if (it) cells[it->row()][it->column()] = it->text();
    QStringList lines;
    for (const auto& row : std::as_const(cells))
        lines.append(QStringList(row.values()).join(u'\t'));
    if (data) data->setText(lines.join(u'\n'));
    return data;
}

void AlbumGrid::renumber() {
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, 0)) it->setText(QString::asprintf("%04d", r + 1));
}

void AlbumGrid::SortByColumn(int column) {
    if (m_thumbnails || column < 0 || column >= columnCount()) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (column >= 1) {
        m_ascending = column == m_sortColumn ? !m_ascending : true;
        m_sortColumn = column;
        QList<QList<QTableWidgetItem*>> rows;
        for (int r = 0; r < rowCount(); ++r) {
            QList<QTableWidgetItem*> cells;
            for (int c = 0; c < columnCount(); ++c)
                cells.append(takeItem(r, c));
            rows.append(cells);
        }
        const auto text = [column](const QList<QTableWidgetItem*>& cells) {
            return cells[column] ? cells[column]->text() : QString();
        };
        // Code-unit order, as the texts stand (right-aligned counts therefore order by value).
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
            return m_ascending ? text(a) < text(b) : text(b) < text(a);
        });
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < columnCount(); ++c)
                setItem(r, c, rows[r][c]);
    }
    renumber();
    QGuiApplication::restoreOverrideCursor();
}

bool AlbumGrid::FindInGrid(int startRow, const QString& keyword, bool forward, bool ignoreCase,
                           bool wholeMatch) {
    const QLocale locale;
    const QString key = ignoreCase ? locale.toLower(keyword) : keyword;
    const int step = forward ? 1 : -1;
    for (int r = startRow + step; r >= 0 && r < rowCount(); r += step) {
        for (int c = 0; c < columnCount(); ++c) {
            const QTableWidgetItem* it = item(r, c);
            if (!it) continue;
            const QString text = ignoreCase ? locale.toLower(it->text()) : it->text();
            if (wholeMatch ? text == key : text.contains(key)) {
                clearSelection();
                setCurrentItem(nullptr);
                selectRow(r);
                scrollToItem(item(r, 0), QAbstractItemView::PositionAtTop);
                return true;
            }
        }
    }
    return false;
}

QByteArray AlbumGrid::CsvBytes() const {
    // Rows after the first row of the classic grid: the list layout's header is not a row here, the first row
    // of thumbnails is.
    QByteArray out;
    for (int r = m_thumbnails ? 1 : 0; r < rowCount(); ++r) {
        QString line;
        for (int c = 0; c < columnCount(); ++c) {
            QString text = item(r, c) ? item(r, c)->text() : QString();
            text.remove(u'\'');
            text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            text.replace(QStringLiteral(","), QStringLiteral("','"));
            line += text + u',';
        }
        out += WideToGbk(line) + "\r\n";
    }
    return out;
}
