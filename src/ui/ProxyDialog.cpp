/*
 * Translates between a proxy URL and the dialog's fields. setAddress splits a URL into the boxes,
 * composed joins them again, and address and addressToKeep differ only in whether the password
 * goes in. An empty string stands for the system choice in both directions. OK closes the dialog
 * only when no proxy is chosen or the composed address passes IsProxyAddress.
 */
#include "ui/ProxyDialog.h"

#include "net/Proxy.h"
#include "ui/MessageBox.h"
#include "ui_ProxyDialog.h"

#include <QUrl>

namespace {

// setAddress picks these by the literal indexes 0, 1 and 2, so a new or moved scheme means
// changing that choice and the clamp in composed as well.
const char* const kSchemes[] = {"http", "https",
                                "socks5h"}; // by the kind box's item; SOCKS names resolved there

} // namespace

ProxyDialog::ProxyDialog(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::ProxyDialog>()) {
    m_ui->setupUi(this);
    connect(m_ui->proxyRadio, &QRadioButton::toggled, this, &ProxyDialog::updateFields);
    connect(m_ui->okButton, &QPushButton::clicked, this, &ProxyDialog::onOk);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // toggled fires only on a change, so the fields' first state is set by hand.
    updateFields();
}

ProxyDialog::~ProxyDialog() = default;

void ProxyDialog::updateFields() {
    for (QWidget* w : {static_cast<QWidget*>(m_ui->kindBox), static_cast<QWidget*>(m_ui->hostEdit),
                       static_cast<QWidget*>(m_ui->portSpin), static_cast<QWidget*>(m_ui->userEdit),
                       static_cast<QWidget*>(m_ui->passwordEdit)})
        w->setEnabled(m_ui->proxyRadio->isChecked());
}

void ProxyDialog::setAddress(const QString& text) {
    const QUrl url(text.trimmed());
    if (text.trimmed().isEmpty() || !url.isValid()) {
        m_ui->systemRadio->setChecked(true);
        return;
    }
    m_ui->proxyRadio->setChecked(true);
    const QString scheme = url.scheme().toLower();
    m_ui->kindBox->setCurrentIndex(scheme == QLatin1String("https")            ? 1
                                   : scheme.startsWith(QLatin1String("socks")) ? 2
                                                                               : 0);
    m_ui->hostEdit->setText(url.host());
    m_ui->portSpin->setValue(url.port(scheme.startsWith(QLatin1String("socks")) ? 1080 : 8080));
    m_ui->userEdit->setText(url.userName());
    m_ui->passwordEdit->setText(url.password());
}

QString ProxyDialog::composed(bool withPassword) const {
    if (!m_ui->proxyRadio->isChecked()) return {};
    // Written out by hand: every character of the user and password that is not plain is percent-encoded
    // (":" and "@" included), so that libcurl reads them back as typed.
    const QString scheme = QLatin1String(kSchemes[std::clamp(m_ui->kindBox->currentIndex(), 0, 2)]);
    // User a@b with password x:y gives a%40b:x%3Ay. setAddress reads both parts decoded, so a
    // round trip does not encode them twice.
    QString user = QString::fromLatin1(QUrl::toPercentEncoding(m_ui->userEdit->text()));
    if (withPassword && !m_ui->passwordEdit->text().isEmpty())
        user += u':' + QString::fromLatin1(QUrl::toPercentEncoding(m_ui->passwordEdit->text()));
    return scheme + QStringLiteral("://") + (user.isEmpty() ? QString() : user + u'@') +
           m_ui->hostEdit->text().trimmed() + u':' + QString::number(m_ui->portSpin->value());
}

QString ProxyDialog::address() const {
    return composed(true);
}

QString ProxyDialog::addressToKeep() const {
    return composed(false);
}

void ProxyDialog::onOk() {
    if (m_ui->proxyRadio->isChecked() && !IsProxyAddress(address())) {
        MessageBox::Show(this, tr("请填写代理的主机"), false, tr("参数错误"));
        m_ui->hostEdit->setFocus();
        return;
    }
    accept();
}
