#include "ui/DownloadSettingsDialog.h"

#include "base/Utf16.h"
#include "settings/Settings.h"
#include "ui/MessageBox.h"
#include "ui_DownloadSettingsDialog.h"

namespace {

// A signed decimal number (anything else reads as 0), low 16 bits kept.
uint16_t Low16(const QString& text) {
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok);
    return ok ? static_cast<uint16_t>(v & 0xFFFF) : 0;
}

} // namespace

DownloadSettingsDialog::DownloadSettingsDialog(ST_DOWNSET& slot, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::DownloadSettingsDialog>()), m_slot(slot) {
    m_ui->setupUi(this);
    m_ui->threadsEdit->setText(QString::number(slot.nThreads));
    m_ui->timeoutEdit->setText(QString::number(slot.nTimeout));
    m_ui->minSizeEdit->setText(QString::number(slot.nMinSizeK));
    m_ui->maxSizeEdit->setText(QString::number(slot.nMaxSizeK));
    connect(m_ui->okButton, &QPushButton::clicked, this, &DownloadSettingsDialog::onOk);
}

DownloadSettingsDialog::~DownloadSettingsDialog() = default;

void DownloadSettingsDialog::onOk() {
    const uint16_t threads = Low16(m_ui->threadsEdit->text());
    const uint16_t timeout = Low16(m_ui->timeoutEdit->text());
    if (threads < 1 || threads > 15 || timeout < 10) {
        MessageBox::Show(this, U(u"参数错误"));
        return;
    }
    m_slot.nThreads = threads;
    m_slot.nTimeout = timeout;
    m_slot.nMinSizeK = Low16(m_ui->minSizeEdit->text());
    m_slot.nMaxSizeK = Low16(m_ui->maxSizeEdit->text());
    accept();
}

void DownloadSettingsDialog::setOptionFlags(uint16_t flags) {
    m_ui->skipExistingBox->setChecked(!(flags & SSF_REFETCH_EXISTING));
    m_ui->videosBox->setChecked(flags & SSF_VIDEOS);
}

uint16_t DownloadSettingsDialog::optionFlags() const {
    return uint16_t((m_ui->skipExistingBox->isChecked() ? 0 : SSF_REFETCH_EXISTING) |
                    (m_ui->videosBox->isChecked() ? SSF_VIDEOS : 0));
}
