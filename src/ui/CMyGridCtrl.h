// The album grid, list layout: a header and one row per album (number, name, count, remark). Every row
// carries its album's index in the album list, so sorting or filtering never loses which album a row is.
#pragma once

#include <QList>
#include <QTableWidget>

struct ST_PERLISTRECORD;

class CMyGridCtrl : public QTableWidget {
    Q_OBJECT
public:
    explicit CMyGridCtrl(QWidget* parent = nullptr);

    static constexpr int kAlbumRole = Qt::UserRole + 1;

    // Empties the grid and sets the header and column widths.
    void LayoutAlbumGrid();
    // One row for album albumIndex, numbered by its position.
    void FillAlbumRow(int albumIndex, const ST_PERLISTRECORD& record);
    // Rows with a selected cell, top to bottom, as album indexes.
    QList<int> selectedAlbums() const;
};
