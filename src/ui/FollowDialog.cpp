/*
 * Lists the followed addresses in a table and turns the user's clicks into signals; checking,
 * downloading, opening and removing are left to whoever is connected. The owner hands in entries
 * with setEntries or updateEntry and switches the buttons with setRunning. m_entries and the table
 * rows run in parallel, row i showing entry i, and the current row stands for the chosen address,
 * so the table must not be sorted on its own.
 */
#include "ui/FollowDialog.h"

#include "ui/MessageBox.h"
#include "ui_FollowDialog.h"

#include <QDateTime>
#include <QHeaderView>

namespace {

// The order is that of the texts in fillRow, and kAlbums to kUnlisted and kAlbums to kChecked are
// used as runs, so a new column has to fit both.
enum Column { kAddress, kSave, kAlbums, kComplete, kNew, kUnlisted, kChecked, kProblem };

} // namespace

QString LastCheckedText(int64_t seconds) {
    if (seconds <= 0) return QCoreApplication::translate("FollowDialog", "从未检查");
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

FollowDialog::FollowDialog(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::FollowDialog>()) {
    m_ui->setupUi(this);
    QHeaderView* header = m_ui->entryTable->horizontalHeader();
    header->setSectionResizeMode(kAddress, QHeaderView::Interactive);
    header->resizeSection(kAddress, fontMetrics().averageCharWidth() * 32);
    header->resizeSection(kSave, fontMetrics().averageCharWidth() * 14);
    for (int c = kAlbums; c <= kChecked; ++c)
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    connect(m_ui->entryTable, &QTableWidget::itemSelectionChanged, this, &FollowDialog::updateButtons);
    // Goes through the button so that activation follows its enabled state: click does nothing on
    // a disabled button.
    connect(m_ui->entryTable, &QTableWidget::cellActivated, this, [this] { m_ui->openButton->click(); });
    connect(m_ui->openButton, &QPushButton::clicked, this, [this] {
        const int row = m_ui->entryTable->currentRow();
        if (row < 0 || row >= m_entries.size()) return;
        emit openRequested(m_entries[row].address, m_entries[row].save);
    });
    connect(m_ui->removeButton, &QPushButton::clicked, this, [this] {
        const QString address = currentAddress();
        if (address.isEmpty()) return;
        if (MessageBox::Confirm(this, tr("不再关注 %1？\n已下载的文件不会删除。").arg(address)))
            emit removeRequested(address);
    });
    connect(m_ui->checkButton, &QPushButton::clicked, this, [this] {
        if (m_running)
            emit stopRequested();
        else
            emit checkRequested();
    });
    connect(m_ui->downloadButton, &QPushButton::clicked, this, [this] {
        if (m_running)
            emit stopRequested();
        else
            emit downloadRequested();
    });
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::reject);
    updateButtons();
}

FollowDialog::~FollowDialog() = default;

void FollowDialog::setEntries(const QList<FollowEntry>& entries) {
    // Read before m_entries is replaced, since currentAddress looks the row up there.
    const QString current = currentAddress();
    m_entries = entries;
    m_ui->entryTable->setRowCount(int(entries.size()));
    // Falls back to the first row when the chosen address is gone: with B chosen in A, B, C, a new
    // list C, B keeps B at row 1, while A, C selects A.
    int keep = entries.isEmpty() ? -1 : 0;
    for (int row = 0; row < entries.size(); ++row) {
        fillRow(row, entries[row]);
        if (SameFollowAddress(entries[row].address, current)) keep = row;
    }
    if (keep >= 0) selectEntry(keep);
    if (entries.isEmpty()) setStatus(nothingFollowedText());
    updateButtons();
}

QString FollowDialog::nothingFollowedText() {
    return tr("还没有关注的地址：在主窗口输入店铺地址后，选“关注”→“关注当前地址”。");
}

// Rewrites the matching row in place, so order and selection stay; an address not listed adds no
// row.
void FollowDialog::updateEntry(const FollowEntry& entry) {
    for (int row = 0; row < m_entries.size(); ++row) {
        if (!SameFollowAddress(m_entries[row].address, entry.address)) continue;
        m_entries[row] = entry;
        fillRow(row, entry);
    }
}

// Zero counts are left out: untranslated, 2, 0 and 5 give "2个加密相册（没有密码），5个相册在关注时已有", and all zeros
// give an empty string.
QString FollowDialog::apartText(int protectedAlbums, int removed, int seen) {
    QStringList apart;
    if (protectedAlbums > 0) apart << tr("%n个加密相册（没有密码）", nullptr, protectedAlbums);
    if (removed > 0) apart << tr("%n个相册已被网站删除", nullptr, removed);
    if (seen > 0) apart << tr("%n个相册在关注时已有", nullptr, seen);
    return apart.join(tr("，"));
}

void FollowDialog::fillRow(int row, const FollowEntry& e) {
    const bool checked = e.lastChecked > 0;
    // Before the first check the counts show as "-", since a 0 would read as a result.
    const auto number = [checked](int n) { return checked ? QString::number(n) : QStringLiteral("-"); };
    const QStringList texts = {e.address,
                               e.save,
                               number(e.albums),
                               number(e.complete),
                               number(e.fresh),
                               number(e.unlisted),
                               LastCheckedText(e.lastChecked),
                               e.problem};
    for (int c = 0; c < texts.size(); ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        if (c >= kAlbums && c <= kUnlisted) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (c == kAddress || c == kSave || c == kProblem) item->setToolTip(texts[c]);
        // The tool tips from here on replace the plain one set above, so they have to come after
        // it.
        if (c == kProblem && !e.failedAlbums.isEmpty())
            item->setToolTip(tr("失败的相册：") + u'\n' + e.failedAlbums.join(u'\n'));
        if (c == kUnlisted && !e.unlistedAlbums.isEmpty())
            item->setToolTip(tr("不再列出的相册：") + u'\n' + e.unlistedAlbums.join(u'\n'));
        if (c == kNew && (e.protectedAlbums > 0 || e.removed > 0 || e.seen > 0))
            item->setToolTip(tr("不算新相册：") + apartText(e.protectedAlbums, e.removed, e.seen));
        if (c == kNew && checked && e.fresh > 0) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        // The table takes ownership of the item and deletes the one it replaces, so a row can be
        // filled again at any time.
        m_ui->entryTable->setItem(row, c, item);
    }
}

void FollowDialog::setRunning(bool running) {
    m_running = running;
    m_ui->checkButton->setText(running ? tr("停止") : tr("检查全部更新"));
    m_ui->downloadButton->setVisible(!running);
    updateButtons();
}

void FollowDialog::setStatus(const QString& text) {
    m_ui->statusLine->setText(text);
}

int FollowDialog::entryCount() const {
    return int(m_entries.size());
}

QString FollowDialog::currentAddress() const {
    const int row = m_ui->entryTable->currentRow();
    // The upper bound matters while setEntries runs: m_entries is already the new list when
    // shrinking the table can still signal a selection change.
    return row >= 0 && row < m_entries.size() ? m_entries[row].address : QString();
}

void FollowDialog::selectEntry(int row) {
    // currentAddress goes by the current cell, while the user sees the selected row, so both are
    // set.
    m_ui->entryTable->setCurrentCell(row, 0);
    m_ui->entryTable->selectRow(row);
}

void FollowDialog::updateButtons() {
    const bool chosen = !currentAddress().isEmpty();
    m_ui->openButton->setEnabled(chosen);
    m_ui->removeButton->setEnabled(chosen && !m_running);
    // Stays enabled during a run even with an empty list, as this button is then the way to stop.
    m_ui->checkButton->setEnabled(m_running || !m_entries.isEmpty());
    m_ui->downloadButton->setEnabled(!m_entries.isEmpty());
}
