// The album grid's context menu (right click or the menu key): "打开相册页面", "打开文件夹", "复制地址" and
// "下载所选", for the albums under the pointer or selected.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>

class AlbumGrid;
class JobController;
class MainWindow;
class QMenu;

class RowMenu : public QObject {
    Q_OBJECT
public:
    RowMenu(AlbumGrid& grid, JobController& jobs, MainWindow& window);

    // The menu for the grid position (viewport coordinates), its items ready; null where no album is. The
    // caller owns it.
    QMenu* menuAt(const QPoint& position);

private:
    // Where an album's pictures are, or the nearest folder of it that exists; empty when none does.
    QString albumFolder(int album) const;

    AlbumGrid& m_grid;
    JobController& m_jobs;
    MainWindow& m_window;
};
