// The tools around the album grid: "全选" and "只选新相册", the layout box "预览图", "查找", "筛选" and
// "清除筛选", "导出", the list's caption and "已选N个". The selection follows the albums, not the rows,
// through a sort, a filter and a layout switch.
#pragma once

#include <QList>
#include <QObject>

class AlbumGrid;
class FindDialog;
class GridFiller;
class JobController;
class MainWindow;
class QCheckBox;
class QGroupBox;
class QLabel;

struct ListToolWidgets {
    AlbumGrid* grid = nullptr;
    QGroupBox* group = nullptr; // its title is the list's caption
    QCheckBox* selectAll = nullptr;
    QCheckBox* newOnly = nullptr;
    QCheckBox* thumbnails = nullptr;
    QLabel* selectedCount = nullptr;
    QLabel* find = nullptr;
    QLabel* filter = nullptr;
    QLabel* clearFilter = nullptr;
    QLabel* exportList = nullptr;
};

class ListTools : public QObject {
    Q_OBJECT
public:
    ListTools(const ListToolWidgets& widgets, GridFiller& filler, JobController& jobs, MainWindow& window);

    // The caption: its count, while filtered how many of them show, while listing none.
    void updateCaption();
    // "全选" and "只选新相册" unchecked: a new list, layout or filter starts with nothing selected.
    void clearSelectionBoxes();
    // "只选新相册" ticked, as the user would.
    void selectNewAlbums();
    void selectAlbums(const QList<int>& albums);
    QList<int> selectedAlbums() const;
    FindDialog* findWindow() const { return m_findWindow; }

signals:
    // The albums selected changed ("下载" starts only with some).
    void selectionChanged();

private:
    void onSelectionChanged();
    void onNewOnlyToggled(bool on);
    void onThumbnailToggled(bool on);
    void onFind();
    void onFilter();
    void applyFilter(const QString& keyword);
    void onExport();

    ListToolWidgets m_w;
    GridFiller& m_filler;
    JobController& m_jobs;
    MainWindow& m_window;
    FindDialog* m_findWindow = nullptr; // made at the first "查找", then shown and hidden
    bool m_revertingLayoutBox = false;
};
