#include "ui/AlbumGrid.h"

#include "base/UiLanguage.h"
#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "text/CodePages.h"

#include <QCollator>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelection>
#include <QLocale>
#include <QMap>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QSet>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

struct Column {
    const char* title;
    int width;
};
// The state column shows only while a download has something to say about the albums.
const Column kColumns[] = {{QT_TRANSLATE_NOOP("AlbumGrid", "序号"), 50},
                           {QT_TRANSLATE_NOOP("AlbumGrid", "名称"), 575},
                           {QT_TRANSLATE_NOOP("AlbumGrid", "数量"), 50},
                           {QT_TRANSLATE_NOOP("AlbumGrid", "备注"), 100},
                           {"", 0},
                           {"", 0},
                           {QT_TRANSLATE_NOOP("AlbumGrid", "状态"), 0}};
constexpr int kStateWidth = 110;

// Thumbnail cells draw their picture above their text, the picture count under it and a lock on the
// picture of a protected album.
class PictureAboveText : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (!index.data(AlbumGrid::kLockedRole).toBool()) return;
        // A small padlock in the picture's top right corner.
        const QRect cell = option.rect;
        const QRect body(cell.center().x() + AlbumGrid::kThumbWidth / 2 - 18, cell.top() + 16, 14, 10);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(0x33, 0x33, 0x33), 2));
        painter->drawArc(QRect(body.left() + 3, body.top() - 7, 8, 12), 0, 180 * 16);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0xe0, 0xa8, 0x20));
        painter->drawRoundedRect(body, 2, 2);
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->decorationPosition = QStyleOptionViewItem::Top;
        option->displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
        const QString info = index.data(AlbumGrid::kInfoRole).toString();
        if (!info.isEmpty()) option->text += QChar::LineSeparator + info;
    }
};

// List rows: the current row carries a frame even while the grid has no focus, so a row found from the find
// window shows without changing what is selected.
class CurrentRowFrame : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        if (!view || view->currentIndex().row() != index.row()) return;
        painter->save();
        painter->setPen(QPen(QColor(0xe0, 0x8a, 0x1e), 2));
        const QRect r = option.rect.adjusted(0, 1, 0, -1);
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        if (index.column() == 0) painter->drawLine(r.topLeft(), r.bottomLeft());
        painter->restore();
    }
};

// The picture of an album whose cover is not there (yet, or at all).
QPixmap Placeholder() {
    static const QPixmap picture = [] {
        QPixmap p(AlbumGrid::kThumbWidth, AlbumGrid::kThumbHeight);
        p.fill(QColor(0xe8, 0xed, 0xf1));
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xb4, 0xc0, 0xcb), 1));
        painter.drawRect(p.rect().adjusted(0, 0, -1, -1));
        // A framed landscape: two hills and a sun.
        const QRect frame = p.rect().adjusted(28, 34, -28, -34);
        painter.drawRect(frame);
        painter.setBrush(QColor(0xb4, 0xc0, 0xcb));
        painter.drawEllipse(QPoint(frame.right() - 12, frame.top() + 11), 5, 5);
        const QPoint hills[] = {{frame.left(), frame.bottom()},
                                {frame.left() + 18, frame.center().y()},
                                {frame.left() + 30, frame.bottom() - 12},
                                {frame.left() + 42, frame.center().y() + 4},
                                {frame.right(), frame.bottom()}};
        painter.drawPolygon(hills, static_cast<int>(std::size(hills)));
        return p;
    }();
    return picture;
}

} // namespace

AlbumGrid::AlbumGrid(QWidget* parent)
    : QTableWidget(parent), m_listDelegate(new CurrentRowFrame(this)),
      m_thumbDelegate(new PictureAboveText(this)) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true); // selected cells can be dragged out as text; nothing is dropped in
    setDragDropMode(QAbstractItemView::DragOnly);
    setWordWrap(false);
    verticalHeader()->hide();
    // Tab leaves the grid for the next control, as everywhere else; the arrow keys move between cells.
    setTabKeyNavigation(false);
    horizontalHeader()->setHighlightSections(false);
    setAccessibleName(tr("相册列表"));
    setStyleSheet(
        QStringLiteral("QTableWidget { gridline-color: #c8d3dc; alternate-background-color: #f2f6f9; }"
                       "QTableWidget::item:selected { background: #2d7fc1; color: white; }"));
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &AlbumGrid::SortByColumn);
    LayoutAlbumGrid(false);
}

void AlbumGrid::LayoutAlbumGrid(bool thumbnails) {
    // The list's column widths as the user left them survive a new listing and a trip to the thumbnails.
    if (!m_thumbnails && columnCount() == static_cast<int>(std::size(kColumns)))
        for (int c = 0; c < columnCount(); ++c)
            if (!isColumnHidden(c)) m_listWidths[c] = columnWidth(c);
    m_thumbnails = thumbnails;
    m_sortColumn = -1;
    showSortIndicator();
    clear();
    setRowCount(0);
    setItemDelegate(thumbnails ? m_thumbDelegate : m_listDelegate);
    if (thumbnails) {
        m_thumbColumns = fittingThumbColumns();
        horizontalHeader()->hide();
        setThumbColumnCount(m_thumbColumns);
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
        setHorizontalHeaderItem(c, new QTableWidgetItem(tr(kColumns[c].title)));
        horizontalHeader()->setSectionResizeMode(c, QHeaderView::Interactive);
        setColumnWidth(c, m_listWidths.value(c, fittingListWidth(c)));
        setColumnHidden(c, kColumns[c].width == 0);
    }
    // The name takes whatever room the window has beyond the other columns.
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    horizontalHeader()->setSectionsClickable(true);
    setIconSize(QSize());
    // Rows get their final height as they come: the list does not shrink once the listing is over.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(true);
    setShowGrid(true);
}

void AlbumGrid::FillAlbumRow(int albumIndex, const AlbumRecord& r) {
    const int row = rowCount();
    insertRow(row);
    const QString texts[] = {QString::asprintf("%04d", row + 1),
                             r.name,
                             CountText(r.pictureCount),
                             RowRemarkText(r),
                             QString(),
                             QString(),
                             m_states.value(albumIndex).first};
    for (int c = 0; c < columnCount(); ++c) {
        const bool translated = c == 2 || c == 3; // count and remark; never an album's own name
        auto* item = new QTableWidgetItem(translated ? ShownAlbumText(texts[c]) : texts[c]);
        if (item->text() != texts[c]) item->setData(kFileTextRole, texts[c]);
        if (c == 0) item->setData(kAlbumRole, albumIndex);
        if (c == 0 || c == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (c == kStateColumn) item->setToolTip(m_states.value(albumIndex).second);
        setItem(row, c, item);
    }
}

int AlbumGrid::fittingListWidth(int column) const {
    const int width = kColumns[column].width;
    if (width == 0 || column == 1) return width;
    // Wide enough for its header (with the sort mark) and for the words it shows in the interface's language.
    QStringList texts;
    if (column == 2) texts << CountText(-1) << CountText(9999);
    if (column == 3)
        texts << RemarkText(ALBUM_ENCRYPTED) << RemarkText(ALBUM_PRIVATE) << RemarkText(ALBUM_FRIENDS_ONLY)
              << CompleteRemarkText() << IgnoredRemarkText() << RemovedRemarkText();
    const QFontMetrics header(horizontalHeader()->font());
    int needed = header.horizontalAdvance(tr(kColumns[column].title)) + 2 * kCellMargin + 16;
    for (const QString& t : std::as_const(texts))
        needed = std::max(needed, fontMetrics().horizontalAdvance(ShownAlbumText(t)) + 2 * kCellMargin);
    return std::max(width, needed);
}

int AlbumGrid::fittingThumbColumns() const {
    return std::max(1, viewport()->width() / (kThumbWidth + 2 * kCellMargin));
}

void AlbumGrid::setThumbColumnCount(int columns) {
    setColumnCount(columns);
    for (int c = 0; c < columns; ++c) {
        horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
        setColumnHidden(c, false);
        setColumnWidth(c, kThumbWidth + 2 * kCellMargin);
    }
}

void AlbumGrid::placeThumbCell(int albumIndex, QTableWidgetItem* item) {
    const int row = albumIndex / m_thumbColumns, column = albumIndex % m_thumbColumns;
    while (rowCount() <= row) {
        insertRow(rowCount());
        setRowHeight(rowCount() - 1, kThumbHeight + 10 + 2 * fontMetrics().height());
    }
    setItem(row, column, item);
}

void AlbumGrid::FillThumbCell(int albumIndex, const AlbumRecord& r, const QPixmap& cover) {
    const QString text = QStringLiteral("%1.%2").arg(albumIndex + 1).arg(r.name);
    auto* item = new QTableWidgetItem(text);
    item->setData(kAlbumRole, albumIndex);
    item->setToolTip(r.name);
    const bool locked = r.flags & ALBUM_ENCRYPTED;
    // What the list's remark column says ("已下载" and the like), the site's code number aside.
    const QString remark = locked || (r.flags & ALBUM_CODE) ? QString() : RowRemarkText(r);
    const QString count = r.pictureCount < 0 ? ShownAlbumText(CountText(-1)) // not known: "未知"
                                             : tr("%n张", nullptr, r.pictureCount);
    const QString facts = count + (locked ? tr("，加密") : QString()) +
                          (remark.isEmpty() ? QString() : tr("，") + ShownAlbumText(remark));
    item->setData(kFactsRole, facts);
    item->setData(kLockedRole, locked);
    item->setIcon(QIcon(cover.isNull() ? Placeholder() : cover));
    item->setData(kCoverRole, !cover.isNull());
    placeThumbCell(albumIndex, item);
    showThumbState(item);
}

void AlbumGrid::showThumbState(QTableWidgetItem* cell) {
    // The facts under the name, and a download's state after them as the list's "状态" column has it.
    const auto state = m_states.value(cell->data(kAlbumRole).toInt());
    const QString facts = cell->data(kFactsRole).toString();
    const QString info = state.first.isEmpty() ? facts : facts + tr("，") + state.first;
    cell->setData(kInfoRole, info);
    cell->setData(Qt::AccessibleTextRole, cell->text() + tr("，") + info);
    const QString name = cell->text().section(u'.', 1);
    cell->setToolTip(state.second.isEmpty() ? name : name + u'\n' + state.second);
}

void AlbumGrid::SetThumbPicture(int albumIndex, const QPixmap& cover) {
    if (!m_thumbnails) return;
    if (QTableWidgetItem* it = item(albumIndex / m_thumbColumns, albumIndex % m_thumbColumns))
        if (it->data(kAlbumRole).toInt() == albumIndex) {
            it->setIcon(QIcon(cover.isNull() ? Placeholder() : cover));
            it->setData(kCoverRole, !cover.isNull());
        }
}

void AlbumGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    if (m_thumbnails && fittingThumbColumns() != m_thumbColumns) reflowThumbnails();
}

void AlbumGrid::reflowThumbnails() {
    // As many a row as the width holds: the cells move, the selection stays with its albums.
    const QList<int> selected = selectedAlbums();
    QMap<int, QTableWidgetItem*> cells;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c); it && it->data(kAlbumRole).isValid()) {
                const int album = it->data(kAlbumRole).toInt();
                cells.insert(album, takeItem(r, c));
            }
    setRowCount(0);
    m_thumbColumns = fittingThumbColumns();
    setThumbColumnCount(m_thumbColumns);
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        placeThumbCell(it.key(), it.value());
    SelectAlbums(QSet<int>(selected.cbegin(), selected.cend()));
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

void AlbumGrid::restoreSort(int column, bool ascending) {
    if (m_thumbnails || column < 1 || column >= columnCount()) return;
    // A click alternates from the direction it finds: it finds the opposite one.
    m_sortColumn = column;
    m_ascending = !ascending;
    SortByColumn(column);
}

void AlbumGrid::SortByColumn(int column) {
    if (m_thumbnails || column < 0 || column >= columnCount()) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_ascending = column >= 1 && column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column >= 1 ? column : -1;
    // Rows move, the selection model's indexes do not: the albums chosen stay chosen.
    const QList<int> chosen = selectedAlbums();
    const int current = albumAtRow(currentRow());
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
    const auto album = [](const QList<QTableWidgetItem*>& cells) {
        return cells[0] ? cells[0]->data(kAlbumRole).toInt() : -1;
    };
    // Numbers inside texts by value ("70" before "221"), letters as the language orders them. The counts are
    // right-aligned figures: their code-unit order is already their value's.
    // In the interface's language: the C locale's collation knows no numbers.
    QCollator collator(ChosenUiLanguage() == UiLanguage::English ? QLocale(QLocale::English)
                                                                 : QLocale(QLocale::Chinese, QLocale::China));
    collator.setNumericMode(true);
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        if (column == 0) return album(a) < album(b); // the site's order, the one the listing gave
        if (column == 2) return m_ascending ? text(a) < text(b) : text(b) < text(a);
        const int order = collator.compare(text(a), text(b));
        return m_ascending ? order < 0 : order > 0;
    });
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            setItem(r, c, rows[r][c]);
    SelectAlbums(QSet<int>(chosen.cbegin(), chosen.cend()));
    setCurrentAlbum(current);
    showSortIndicator();
    renumber();
    QGuiApplication::restoreOverrideCursor();
}

void AlbumGrid::showSortIndicator() {
    // The header moves its indicator on every click; it shows the order the rows are in, or none.
    QHeaderView* header = horizontalHeader();
    header->setSortIndicatorShown(!m_thumbnails && m_sortColumn >= 1);
    if (m_sortColumn >= 1)
        header->setSortIndicator(m_sortColumn, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int AlbumGrid::albumAtRow(int row) const {
    const QTableWidgetItem* first = row >= 0 ? item(row, 0) : nullptr;
    return first && first->data(kAlbumRole).isValid() ? first->data(kAlbumRole).toInt() : -1;
}

void AlbumGrid::setCurrentAlbum(int albumIndex) {
    const int row = albumIndex >= 0 ? listRowOf(albumIndex) : -1;
    if (row >= 0) selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

int AlbumGrid::currentListRow() const {
    return m_thumbnails ? -1 : currentIndex().row();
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
                // The found row becomes the current one, framed and in view; what is chosen stays chosen.
                selectionModel()->setCurrentIndex(model()->index(r, 0), QItemSelectionModel::NoUpdate);
                scrollToItem(item(r, 0), QAbstractItemView::PositionAtCenter);
                viewport()->update();
                return true;
            }
        }
    }
    return false;
}

void AlbumGrid::showStateColumn(bool shown) {
    if (m_thumbnails) return;
    setColumnHidden(kStateColumn, !shown);
    if (shown && columnWidth(kStateColumn) < kStateWidth) setColumnWidth(kStateColumn, kStateWidth);
}

bool AlbumGrid::stateColumnShown() const {
    return !m_thumbnails && !isColumnHidden(kStateColumn);
}

int AlbumGrid::listRowOf(int albumIndex) const {
    const auto holds = [this, albumIndex](int r) {
        const QTableWidgetItem* first = item(r, 0);
        return first && first->data(kAlbumRole).toInt() == albumIndex;
    };
    // A job asks album after album, once per picture: rows are in album order until a sort or a filter, and
    // after one the next album is most often on the row after the last one found.
    if (albumIndex >= 0 && albumIndex < rowCount() && holds(albumIndex)) return albumIndex;
    const int rows = rowCount();
    for (int i = 0; i < rows; ++i) {
        const int r = (m_lastFoundRow + i) % rows;
        if (holds(r)) return m_lastFoundRow = r;
    }
    return -1;
}

void AlbumGrid::clearAlbumStates() {
    m_states.clear();
}

void AlbumGrid::setAlbumState(int albumIndex, const QString& text, const QString& toolTip) {
    // Kept beside the cells: a layout switch or a filter during a download shows the states again.
    m_states.insert(albumIndex, {text, toolTip});
    if (m_thumbnails) {
        QTableWidgetItem* it =
            albumIndex >= 0 ? item(albumIndex / m_thumbColumns, albumIndex % m_thumbColumns) : nullptr;
        if (it && it->data(kAlbumRole).toInt() == albumIndex) showThumbState(it);
        return;
    }
    const int r = listRowOf(albumIndex);
    if (r < 0) return;
    QTableWidgetItem* cell = item(r, kStateColumn);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(r, kStateColumn, cell);
    }
    cell->setText(text);
    cell->setToolTip(toolTip);
    // A state longer than the column (some languages take more room) widens it rather than being cut.
    const int needed = fontMetrics().horizontalAdvance(text) + 2 * kCellMargin;
    if (!isColumnHidden(kStateColumn) && columnWidth(kStateColumn) < needed)
        setColumnWidth(kStateColumn, needed);
}

QString AlbumGrid::albumState(int albumIndex) const {
    return m_states.value(albumIndex).first;
}

QByteArray AlbumGrid::CsvBytes() const {
    // Rows after the first row of the classic grid: the list layout's header is not a row here, the first row
    // of thumbnails is.
    QByteArray out;
    for (int r = m_thumbnails ? 1 : 0; r < rowCount(); ++r) {
        QString line;
        for (int c = 0; c < columnCount(); ++c) {
            if (!m_thumbnails && c == kStateColumn) continue; // a job's state is not part of the list
            const QTableWidgetItem* cell = item(r, c);
            QString text = !cell                                 ? QString()
                           : cell->data(kFileTextRole).isValid() ? cell->data(kFileTextRole).toString()
                                                                 : cell->text();
            text.remove(u'\'');
            text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            text.replace(QStringLiteral(","), QStringLiteral("','"));
            line += text + u',';
        }
        out += WideToGbk(line) + "\r\n";
    }
    return out;
}
