#include "app/RowMenu.h"

#include "app/JobController.h"
#include "app/MainWindow.h"
#include "text/FixedTexts.h"
#include "ui/AlbumGrid.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QSet>
#include <QUrl>

RowMenu::RowMenu(AlbumGrid& grid, JobController& jobs, MainWindow& window)
    : QObject(&window), m_grid(grid), m_jobs(jobs), m_window(window) {
    m_grid.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        QMenu* menu = menuAt(position);
        if (!menu) return;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_grid.viewport()->mapToGlobal(position));
    });
}

QString RowMenu::albumFolder(int album) const {
    const QString member = MemberFolderOf(m_window.savePathText(), m_jobs.member());
    if (member.isEmpty()) return {};
    // Named as a download names it (the naming rules, " (k)" for a name taken), not by the bare title.
    const QString name = m_jobs.albumFolderNames().value(album);
    const QString own = name.isEmpty() ? member : member + name + u'/';
    for (const QString& folder : {own, member})
        if (QFileInfo(folder).isDir()) return folder;
    return {};
}

QMenu* RowMenu::menuAt(const QPoint& position) {
    const QTableWidgetItem* item = m_grid.itemAt(position);
    if (!item) return nullptr;
    const QVariant at = item->data(AlbumGrid::kAlbumRole);
    if (!at.isValid()) return nullptr;
    const int album = at.toInt();
    // A click outside the selection is about that album alone, as in a file manager.
    QList<int> chosen = m_grid.selectedAlbums();
    if (!chosen.contains(album)) {
        m_grid.SelectAlbums({album});
        chosen = {album};
    }
    const AlbumRecord record = AlbumAt(m_jobs.albums(), album);

    auto* menu = new QMenu(&m_grid);
    menu->setObjectName(QStringLiteral("rowMenu"));
    QAction* page = menu->addAction(tr("打开相册页面"));
    page->setEnabled(IsOpenableAddress(QUrl(record.address)));
    connect(page, &QAction::triggered, &m_window,
            [this, address = record.address] { m_window.openOnDesktop(QUrl(address)); });
    QAction* folder = menu->addAction(tr("打开文件夹"));
    const QString where = albumFolder(album);
    folder->setEnabled(!where.isEmpty());
    connect(folder, &QAction::triggered, &m_window,
            [this, where] { m_window.openOnDesktop(QUrl::fromLocalFile(where)); });
    QAction* copy = menu->addAction(tr("复制地址"));
    connect(copy, &QAction::triggered, this, [this, chosen] {
        QStringList addresses;
        for (int i : chosen)
            addresses << AlbumAt(m_jobs.albums(), i).address;
        QGuiApplication::clipboard()->setText(addresses.join(u'\n'));
    });
    menu->addSeparator();
    QAction* download = menu->addAction(tr("下载所选"));
    download->setEnabled(!(m_jobs.mode() & (WindowMode::Listing | WindowMode::Downloading)));
    connect(download, &QAction::triggered, &m_jobs, &JobController::downloadPressed);
    return menu;
}
