/*
 * Shows the download limits and some options for editing, and lets OK through only when the
 * numbers are in range and the rate is empty or readable. The spin boxes accept more than the
 * limits allow, so the dialog does its own checking: a hint follows the values as they change, and
 * OK stops at the first bad field. OK writes back the limits alone, through the reference given at
 * construction; the other settings go in and out by their setters and getters.
 */
#include "ui/DownloadSettingsDialog.h"

#include "net/RateLimit.h"
#include "net/TransfersPerHost.h"
#include "ui/MessageBox.h"
#include "ui_DownloadSettingsDialog.h"

#include <QLineEdit>

DownloadSettingsDialog::DownloadSettingsDialog(DownloadLimits& limits, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::DownloadSettingsDialog>()), m_limits(limits) {
    m_ui->setupUi(this);
    const auto field = [](QSpinBox* spin, const QString& name) {
        // The bounds set in the form are copied here, before the loop below widens the spin box's
        // own range; taken later they would read 0 and 9999999.
        return Field{spin, name, spin->minimum(), spin->maximum()};
    };
    m_fields = {field(m_ui->threadsSpin, tr("线程数")), field(m_ui->timeoutSpin, tr("超时(秒)")),
                field(m_ui->minSizeSpin, tr("图片最小值(K)")), field(m_ui->maxSizeSpin, tr("图片最大值(K)")),
                field(m_ui->streamsSpin, tr("并发流上限"))};
    for (const Field& f : m_fields) {
        // A number outside the range is typed as it is and answered, not cut to fit (99 threads is no 9).
        f.spin->setRange(0, 9999999);
        f.spin->setToolTip(f.rangeText());
        connect(f.spin, &QSpinBox::valueChanged, this, &DownloadSettingsDialog::showRangeHint);
    }
    // 0 for a size means no limit: the box says so.
    m_ui->minSizeSpin->setSpecialValueText(tr("不限"));
    m_ui->maxSizeSpin->setSpecialValueText(tr("不限"));
    // 0 streams is the automatic ceiling.
    m_ui->streamsSpin->setSpecialValueText(tr("自动"));
    // Stored limits go in after the ranges are widened, so one above its field's maximum shows as
    // it is instead of being cut to fit, and OK asks for another.
    m_ui->threadsSpin->setValue(limits.threads);
    m_ui->timeoutSpin->setValue(limits.timeoutSec);
    m_ui->minSizeSpin->setValue(limits.minSizeK);
    m_ui->maxSizeSpin->setValue(limits.maxSizeK);
    for (const Field& f : m_fields) {
        // A spin box quietly puts back its last good value when it loses the focus: what the user typed
        // is remembered, so that OK can say what was wrong instead of storing something else.
        QSpinBox* spin = f.spin;
        // textEdited comes from typing, not from the text the spin box puts back itself, so the
        // mark outlives that correction.
        connect(spin->findChild<QLineEdit*>(), &QLineEdit::textEdited, this,
                [this, spin] { m_typedWrong[spin] = !spin->hasAcceptableInput(); });
    }
    connect(m_ui->okButton, &QPushButton::clicked, this, &DownloadSettingsDialog::onOk);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

DownloadSettingsDialog::~DownloadSettingsDialog() = default;

bool DownloadSettingsDialog::Field::inRange() const {
    return spin->value() >= minimum && spin->value() <= maximum;
}

QString DownloadSettingsDialog::Field::rangeText() const {
    return tr("%1须在%2到%3之间").arg(name).arg(minimum).arg(maximum);
}

void DownloadSettingsDialog::showRangeHint() {
    QStringList wrong;
    for (const Field& f : std::as_const(m_fields))
        if (!f.inRange()) wrong.append(f.rangeText());
    m_ui->rangeHint->setText(wrong.join(u'\n'));
    m_ui->rangeHint->setVisible(!wrong.isEmpty());
}

void DownloadSettingsDialog::onOk() {
    for (const Field& f : m_fields) {
        // Three checks, as the box may already hold a corrected text: the mark tells of what was
        // typed, hasAcceptableInput of the text now there, and inRange of the value against the
        // form's bounds.
        if (!m_typedWrong.value(f.spin) && f.spin->hasAcceptableInput() && f.inRange()) continue;
        MessageBox::Show(this, tr("%1须在%2到%3之间，请重新输入").arg(f.name).arg(f.minimum).arg(f.maximum),
                         false, tr("参数错误"));
        // With the mark cleared, the next OK judges what the box holds by then; otherwise a box
        // emptied once would be refused even after its old value came back.
        m_typedWrong[f.spin] = false;
        f.spin->setFocus();
        f.spin->selectAll();
        return;
    }
    if (int64_t bytes = 0;
        !m_ui->rateEdit->text().trimmed().isEmpty() && !ParseRate(m_ui->rateEdit->text(), bytes)) {
        MessageBox::Show(this, tr("限速须为每秒字节数，可带 k、M 或 G（如 200k、1M），0 为不限"), false,
                         tr("参数错误"));
        m_ui->rateEdit->setFocus();
        m_ui->rateEdit->selectAll();
        return;
    }
    m_limits.threads = m_ui->threadsSpin->value();
    m_limits.timeoutSec = m_ui->timeoutSpin->value();
    m_limits.minSizeK = m_ui->minSizeSpin->value();
    m_limits.maxSizeK = m_ui->maxSizeSpin->value();
    accept();
}

void DownloadSettingsDialog::setOptions(DownloadOptionBits options) {
    m_ui->skipExistingBox->setChecked(!options.has(DownloadOption::RefetchExisting));
    m_ui->videosBox->setChecked(options.has(DownloadOption::Videos));
}

DownloadOptionBits DownloadSettingsDialog::options() const {
    // Starts from a default value, not from what setOptions received, so a caller must merge these
    // two options into its own set rather than replace it.
    return DownloadOptionBits()
        .set(DownloadOption::RefetchExisting, !m_ui->skipExistingBox->isChecked())
        .set(DownloadOption::Videos, m_ui->videosBox->isChecked());
}

void DownloadSettingsDialog::setSkipTitles(const QString& words) {
    m_ui->skipTitlesEdit->setText(words);
}

QString DownloadSettingsDialog::skipTitles() const {
    return m_ui->skipTitlesEdit->text().trimmed();
}

void DownloadSettingsDialog::setLimitRate(const QString& rate) {
    int64_t bytes = 0;
    // A rate of 0, or a text that is no rate, shows as an empty box, which onOk lets pass
    // unparsed.
    m_ui->rateEdit->setText(ParseRate(rate, bytes) && bytes > 0 ? RateText(bytes) : QString());
}

void DownloadSettingsDialog::setStreams(const QString& streams) {
    int n = 0;
    m_ui->streamsSpin->setValue(ParseStreams(streams, n) ? n : 0);
}

QString DownloadSettingsDialog::streams() const {
    return StreamsText(m_ui->streamsSpin->value());
}

QString DownloadSettingsDialog::limitRate() const {
    int64_t bytes = 0;
    return ParseRate(m_ui->rateEdit->text(), bytes) ? RateText(bytes) : QStringLiteral("0");
}
