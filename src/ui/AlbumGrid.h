// The album grid. List layout: a header and one row per album (number, name, count, remark). Thumbnail
// layout: as many albums a row as the width holds, each cell its cover above "number.name". Every cell that
// stands for an album carries the album's index in the album list, so sorting or filtering never loses which
// album it is. Rows are touched on the GUI thread only: jobs hand their rows over, so no layout races a
// paint.
#pragma once

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <QTableWidget>

class QAbstractItemDelegate;

struct AlbumRecord;

class AlbumGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit AlbumGrid(QWidget* parent = nullptr);

    static constexpr int kAlbumRole = Qt::UserRole + 1;
    static constexpr int kInfoRole = Qt::UserRole + 2;   // thumbnails: the line under the name
    static constexpr int kLockedRole = Qt::UserRole + 3; // thumbnails: a protected album
    static constexpr int kCoverRole = Qt::UserRole + 4;  // thumbnails: the album's own cover shows
    // List layout: a cell's text as the exported list holds it, where the shown text is translated.
    static constexpr int kFileTextRole = Qt::UserRole + 5;
    static constexpr int kFactsRole = Qt::UserRole + 6; // thumbnails: the info line without a job's state
    static constexpr int kThumbWidth = 113, kThumbHeight = 120, kCellMargin = 8;

    // Empties the grid and lays it out for the layout.
    void LayoutAlbumGrid(bool thumbnails);
    bool thumbnails() const { return m_thumbnails; }
    // List layout: one row for the album, numbered by its position.
    void FillAlbumRow(int albumIndex, const AlbumRecord& record);
    // Thumbnail layout: as many cells a row as the width holds (album i at row i / n, column i % n); each
    // cell shows the cover (or a placeholder), "number.name", the picture count and a lock when protected.
    int thumbColumns() const { return m_thumbColumns; }
    void FillThumbCell(int albumIndex, const AlbumRecord& record, const QPixmap& cover);
    void SetThumbPicture(int albumIndex, const QPixmap& cover);
    // Albums of the selected rows (list) or cells (thumbnails), in grid order.
    QList<int> selectedAlbums() const;
    // Selects exactly the rows (cells) of these albums.
    void SelectAlbums(const QSet<int>& albums);

    // Sorts the rows by a column's text (numbers in it by value; ascending first, then alternating) and
    // numbers them again; column 0 puts them back in the site's order. What a click on the header does.
    void SortByColumn(int column);
    // The column the rows are sorted by (-1: none) and its direction; sorting by it again in that direction.
    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_ascending; }
    void restoreSort(int column, bool ascending);
    // From start row (exclusive), forward or backward, the first row with a cell holding the keyword becomes
    // the current row, shown; the selection stays. False when none; the keyword must not be empty.
    bool FindInGrid(int startRow, const QString& keyword, bool forward, bool ignoreCase, bool wholeMatch);
    // List layout: the current row (where find goes on from), -1 when none.
    int currentListRow() const;
    // List layout: the album a row shows, -1 when none.
    int albumAtRow(int row) const;
    // List layout: the "状态" column after the four of the list, and an album's text in it.
    static constexpr int kStateColumn = 6;
    void showStateColumn(bool shown);
    bool stateColumnShown() const;
    // Thumbnails show an album's state after its picture count.
    void setAlbumState(int albumIndex, const QString& text, const QString& toolTip = {});
    QString albumState(int albumIndex) const;
    void clearAlbumStates();
    // The rows as the export file holds them: GBK, every field followed by ",", CR LF after each row.
    QByteArray CsvBytes() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Dragged cells go out as text: a row's cells joined by tabs, one line per row.
    QMimeData* mimeData(const QList<QTableWidgetItem*>& items) const override;

private:
    void renumber();
    void showSortIndicator();
    void setCurrentAlbum(int albumIndex);
    int fittingThumbColumns() const;
    int fittingListWidth(int column) const;
    void setThumbColumnCount(int columns);
    void placeThumbCell(int albumIndex, QTableWidgetItem* item);
    void reflowThumbnails();
    void showThumbState(QTableWidgetItem* cell);
    // List layout: the row that shows the album, -1 when none does.
    int listRowOf(int albumIndex) const;

    QAbstractItemDelegate* m_listDelegate; // each layout keeps its delegate: a switch only swaps them
    QAbstractItemDelegate* m_thumbDelegate;
    bool m_thumbnails = false;
    int m_thumbColumns = 6;
    QHash<int, int> m_listWidths;   // list layout: column widths the user gave
    mutable int m_lastFoundRow = 0; // where listRowOf looks first after the album's own row
    int m_sortColumn = -1;
    bool m_ascending = true;
    QHash<int, std::pair<QString, QString>> m_states; // a download's state and its tooltip, per album
};
