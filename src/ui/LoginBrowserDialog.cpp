/*
 * Shows web pages from the given profile under an address row. Typed addresses pass through
 * openTyped, which loads only http and https, and the row then follows the page as it navigates.
 * Certificates the engine refuses get a second check against the added authorities. An
 * application-wide event filter, in place for the dialog's lifetime, makes Escape close it.
 */
#include "ui/LoginBrowserDialog.h"

#include "base/Config.h"
#include "ui/MessageBox.h"
#include "ui_LoginBrowserDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Whether a chain the engine refused leads to an authority the user added (NORVALE_CA_BUNDLE) and is valid
// for the host otherwise; the engine itself can only be given the system's authorities.
bool ChainsToAnAddedAuthority(const QList<QSslCertificate>& chain, const QString& host) {
    // Without a configured bundle or a chain the answer is no, and the engine's refusal stands.
    const QString bundle = Config::Value("NORVALE_CA_BUNDLE", QString());
    if (bundle.isEmpty() || chain.isEmpty()) return false;
    // The bundle is read once, at the first refused certificate that gets this far, and the
    // outcome is kept until the program ends; a changed file counts only after a restart. The
    // authorities join the process-wide default configuration, which verify uses.
    static const bool added = [&bundle] {
        const QList<QSslCertificate> authorities = QSslCertificate::fromPath(bundle, QSsl::Pem);
        if (authorities.isEmpty()) return false;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(authorities);
        QSslConfiguration::setDefaultConfiguration(configuration);
        return true;
    }();
    // verify returns the list of errors, so empty means the chain and the host name both passed.
    return added && QSslCertificate::verify(chain, host).isEmpty();
}

} // namespace

LoginBrowserDialog::LoginBrowserDialog(QWebEngineProfile* profile, const QString& startAddress,
                                       QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::LoginBrowserDialog>()) {
    m_ui->setupUi(this);
    m_view = new QWebEngineView(this);
    // The page belongs to the view and goes with it; the profile is not owned here and must
    // outlive the page.
    m_view->setPage(new QWebEnginePage(profile, m_view));
    connect(m_view->page(), &QWebEnginePage::certificateError, this,
            [](const QWebEngineCertificateError& error) {
                // The signal hands over a const reference, while answering needs a changeable
                // object; the copy answers the same error.
                QWebEngineCertificateError answer = error;
                answer.defer();
                if (ChainsToAnAddedAuthority(error.certificateChain(), error.url().host()))
                    answer.acceptCertificate();
                else
                    answer.rejectCertificate();
            });
    m_view->setObjectName(QStringLiteral("browser"));
    m_view->setAccessibleName(tr("网页"));
    m_ui->browserLayout->addWidget(m_view);
    connect(m_ui->openButton, &QPushButton::clicked, this, &LoginBrowserDialog::openTyped);
    connect(m_ui->addressEdit, &QLineEdit::returnPressed, this, &LoginBrowserDialog::openTyped);
    // Redirects and followed links also replace the text in the row.
    connect(m_view, &QWebEngineView::urlChanged, this,
            [this](const QUrl& url) { m_ui->addressEdit->setText(url.toString()); });
    // The page claims Escape before any shortcut sees it: the key is caught on its way to the page.
    qApp->installEventFilter(this);
    if (startAddress.isEmpty()) {
        // The clipboard text is only put in the box; nothing loads until the user opens it.
        m_ui->addressEdit->setText(QGuiApplication::clipboard()->text());
    } else {
        m_ui->addressEdit->setText(startAddress);
        m_view->load(QUrl(startAddress));
    }
}

LoginBrowserDialog::~LoginBrowserDialog() {
    qApp->removeEventFilter(this);
}

bool LoginBrowserDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sees key events for the whole application, so only widgets in this window
        // count. A message box above the dialog is a window of its own and keeps its Escape.
        if (widget && widget->window() == this && isVisible()) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoginBrowserDialog::openTyped() {
    const QString text = m_ui->addressEdit->text();
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    // Text without a scheme is refused too, not completed to http.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        MessageBox::Show(this, tr("只能打开以 http:// 或 https:// 开头的网址"));
        return;
    }
    m_view->load(url);
}
