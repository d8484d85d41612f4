// The search window (modeless, without a caption, dragged by its surface) and the filter prompt (modal): one
// dialog in two modes.
#pragma once

#include <QDialog>
#include <QPoint>

#include <memory>

class AlbumGrid;
namespace Ui {
class FindDialog;
}

class FindDialog : public QDialog {
    Q_OBJECT
public:
    enum Mode { FilterMode = 0, SearchMode = 1 };
    FindDialog(Mode mode, QWidget* parent = nullptr);
    ~FindDialog() override;

    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    // Search mode: the grid searched, in single-row selection while the window shows.
    void setGrid(AlbumGrid* grid);
    // Filter mode: the text of the box, trimmed, after "筛选".
    QString keyword() const { return m_keyword; }

    // "下一个" / "上一个": from the selection's first row, wrapping around once.
    void search(bool forward);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void onNext();

    std::unique_ptr<Ui::FindDialog> m_ui;
    Mode m_mode;
    AlbumGrid* m_grid = nullptr;
    QString m_keyword;
    QPoint m_dragFrom;
};
