#include "app/ListTools.h"

#include "app/GridFiller.h"
#include "app/JobController.h"
#include "app/MainWindow.h"
#include "base/AtomicFile.h"
#include "core/CompleteAlbums.h"
#include "ui/AlbumGrid.h"
#include "ui/FindDialog.h"
#include "ui/FolderChooser.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QSet>

ListTools::ListTools(const ListToolWidgets& widgets, GridFiller& filler, JobController& jobs,
                     MainWindow& window)
    : QObject(&window), m_w(widgets), m_filler(filler), m_jobs(jobs), m_window(window) {
    connect(m_w.thumbnails, &QCheckBox::toggled, this, &ListTools::onThumbnailToggled);
    connect(m_w.find, &QLabel::linkActivated, this, &ListTools::onFind);
    connect(m_w.filter, &QLabel::linkActivated, this, &ListTools::onFilter);
    connect(m_w.exportList, &QLabel::linkActivated, this, &ListTools::onExport);
    connect(m_w.clearFilter, &QLabel::linkActivated, this, [this] { applyFilter(QString()); });
    connect(m_w.grid, &QTableWidget::itemSelectionChanged, this, &ListTools::onSelectionChanged);
    connect(m_w.selectAll, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            const QSignalBlocker quiet(m_w.newOnly);
            m_w.newOnly->setChecked(false);
            m_w.grid->selectAll();
        } else {
            m_w.grid->clearSelection();
        }
    });
    connect(m_w.newOnly, &QCheckBox::toggled, this, &ListTools::onNewOnlyToggled);
}

QList<int> ListTools::selectedAlbums() const {
    return m_w.grid->selectedAlbums();
}

void ListTools::selectAlbums(const QList<int>& albums) {
    m_w.grid->SelectAlbums(QSet<int>(albums.cbegin(), albums.cend()));
}

void ListTools::onSelectionChanged() {
    const int chosen = static_cast<int>(selectedAlbums().size());
    m_w.selectedCount->setText(chosen > 0 ? tr("已选%n个", nullptr, chosen) : QString());
    emit selectionChanged();
}

void ListTools::updateCaption() {
    const int n = AlbumCount(m_jobs.albums());
    const bool listing = m_jobs.mode().testFlag(WindowMode::Listing);
    if (listing) {
        m_w.group->setTitle(tr("相册列表"));
    } else if (!m_filler.shownFilter().isEmpty()) {
        // A filtered list says how much of the listing it shows, and how to see all of it again.
        const int shown = m_filler.thumbnails() ? n : m_w.grid->rowCount();
        m_w.group->setTitle(tr("相册列表(显示%1个，共%2个)").arg(shown).arg(n));
    } else {
        // A list cut short says so beside its count: it is not the whole store.
        // Kept from the last start: said until the next listing replaces it.
        const QDateTime restored = m_jobs.restoredAt();
        m_w.group->setTitle(
            tr("相册列表(共%n个)", nullptr, n) + (m_jobs.listingCut() ? tr("(未完成)") : QString()) +
            (restored.isValid() ? QStringLiteral(" ") +
                                      tr("上次的列表（%1）").arg(restored.toString(QStringLiteral("HH:mm")))
                                : QString()));
    }
    m_w.clearFilter->setVisible(!listing && !m_filler.shownFilter().isEmpty());
}

void ListTools::clearSelectionBoxes() {
    m_w.selectAll->setChecked(false);
    m_w.newOnly->setChecked(false);
}

void ListTools::selectNewAlbums() {
    m_w.newOnly->setChecked(true);
}

void ListTools::onNewOnlyToggled(bool on) {
    if (!on) {
        m_w.grid->clearSelection();
        return;
    }
    {
        const QSignalBlocker quiet(m_w.selectAll);
        m_w.selectAll->setChecked(false);
    }
    // The record as it is now: albums finished since the listing are no longer new.
    const QList<int> fresh =
        NewAlbums(m_jobs.albums(), MemberFolderOf(m_window.savePathText(), m_jobs.member()));
    selectAlbums(fresh);
}

void ListTools::onThumbnailToggled(bool on) {
    if (m_revertingLayoutBox) return;
    if (m_filler.modeSwitch() != MODE_SWITCH_IDLE) {
        if (MessageBox::Show(&m_window, tr("模式转换未完成，是否中断？"), true, tr("提示")))
            m_filler.stopRebuild();
        m_revertingLayoutBox = true;
        m_w.thumbnails->setChecked(!on); // the box keeps the state of the switch that runs
        m_revertingLayoutBox = false;
        return;
    }
    if (on && m_findWindow) m_findWindow->hide();
    // The albums chosen in one layout stay chosen in the other; so do the boxes that chose them.
    const QList<int> chosen = selectedAlbums();
    const bool all = m_w.selectAll->isChecked(), newOnly = m_w.newOnly->isChecked();
    {
        const QSignalBlocker quietAll(m_w.selectAll), quietNew(m_w.newOnly);
        clearSelectionBoxes();
    }
    m_filler.switchLayout(on);
    selectAlbums(chosen);
    updateCaption();
    {
        const QSignalBlocker quietAll(m_w.selectAll), quietNew(m_w.newOnly);
        m_w.selectAll->setChecked(all);
        m_w.newOnly->setChecked(newOnly);
    }
    m_window.updateActionState(); // find and filter work on the list layout only
}

void ListTools::onFind() {
    if (!m_findWindow) m_findWindow = new FindDialog(FindDialog::SearchMode, &m_window);
    m_findWindow->setGrid(m_w.grid);
    m_findWindow->setMode(FindDialog::SearchMode);
    m_findWindow->show();
    m_findWindow->move(m_window.geometry().center() - m_findWindow->rect().center());
    m_findWindow->raise();
    m_findWindow->activateWindow();
}

void ListTools::onFilter() {
    if (m_findWindow) m_findWindow->hide();
    FindDialog prompt(FindDialog::FilterMode);
    if (prompt.exec() != QDialog::Accepted) return;
    applyFilter(prompt.keyword());
}

void ListTools::applyFilter(const QString& keyword) {
    // The chosen albums that keep their rows stay chosen; "全选" and "只选新相册" spoke of the rows before.
    const QList<int> chosen = selectedAlbums();
    {
        const QSignalBlocker quietAll(m_w.selectAll), quietNew(m_w.newOnly);
        clearSelectionBoxes();
    }
    m_filler.filter(keyword);
    selectAlbums(chosen);
    updateCaption();
}

void ListTools::onExport() {
    const QString path =
        FolderChooser::ChooseSaveFile(&m_window, tr("导出后，自行调整列宽(*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty()) return;
    // Through a temporary file: a failed export never leaves half a file where an older one was.
    if (!WriteFileAtomically(path, m_w.grid->CsvBytes(), 0666, true))
        MessageBox::Show(&m_window, tr("无法写入文件：") + path);
}
