#include "ui/FindDialog.h"

#include "ui/AlbumGrid.h"
#include "ui/MessageBox.h"
#include "ui_FindDialog.h"

#include <QMouseEvent>

FindDialog::FindDialog(Mode mode, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint), m_ui(std::make_unique<Ui::FindDialog>()),
      m_mode(mode) {
    m_ui->setupUi(this);
    setObjectName(mode == SearchMode ? QStringLiteral("findWindow") : QStringLiteral("filterPrompt"));
    // Without a caption the window still needs an edge to be seen against the window below it.
    setStyleSheet(QStringLiteral("FindDialog { border: 1px solid #7a8a99; }"));
    connect(m_ui->nextButton, &QPushButton::clicked, this, &FindDialog::onNext);
    connect(m_ui->previousButton, &QPushButton::clicked, this, [this] { search(false); });
    connect(m_ui->closeButton, &QPushButton::clicked, this, &FindDialog::reject);
    setMode(mode);
}

FindDialog::~FindDialog() = default;

void FindDialog::setMode(Mode mode) {
    m_mode = mode;
    const bool search = mode == SearchMode;
    m_ui->matchCaseBox->setVisible(search);
    m_ui->wholeMatchBox->setVisible(search);
    m_ui->previousButton->setVisible(search);
    m_ui->nextButton->setText(search ? tr("下一个") : tr("筛选"));
    m_ui->titleLine->setText(search ? tr("相册搜索") : tr("相册筛选"));
}

void FindDialog::setGrid(AlbumGrid* grid) {
    m_grid = grid;
}

void FindDialog::onNext() {
    if (m_mode == FilterMode) {
        m_keyword = m_ui->keywordEdit->text().trimmed();
        accept();
        return;
    }
    search(true);
}

void FindDialog::search(bool forward) {
    if (!m_grid) return;
    const QString keyword = m_ui->keywordEdit->text().trimmed();
    if (keyword.isEmpty()) {
        MessageBox::Show(this, tr("关键字不能为空"));
        return;
    }
    // From the current row on; without one, from the top (forward) or the end (backward).
    const int current = m_grid->currentListRow();
    const int start = current >= 0 ? current : m_grid->rowCount();
    const bool ignoreCase = !m_ui->matchCaseBox->isChecked();
    const bool whole = m_ui->wholeMatchBox->isChecked();
    if (!m_grid->FindInGrid(start, keyword, forward, ignoreCase, whole))
        m_grid->FindInGrid(forward ? -1 : m_grid->rowCount(), keyword, forward, ignoreCase, whole);
}

void FindDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window is for typing: the keyword box has the keyboard, its old text ready to be replaced.
    m_ui->keywordEdit->setFocus();
    m_ui->keywordEdit->selectAll();
}

void FindDialog::reject() {
    if (m_mode == SearchMode) {
        hide();
        return;
    }
    QDialog::reject();
}

// A press on the surface (outside the controls) drags the window, as a caption would.
void FindDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragFrom = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void FindDialog::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - m_dragFrom);
    QDialog::mouseMoveEvent(event);
}
