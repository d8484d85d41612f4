#include "app/Startup.h"

#include "app/MainWindow.h"
#include "base/Config.h"
#include "site/ClassifyAddress.h"
#include "text/FixedTexts.h"
#include "ui/MessageBox.h"
#include "ui/SplashWindow.h"
#include "ui/UrlOpener.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace {

constexpr int kFadeInMs = 500;

} // namespace

Startup::Startup(MainWindow& window) : m_window(window), m_client(Config::ServiceUrls()) {}

Startup::~Startup() {
    m_client.abort();
    if (m_thread.joinable()) m_thread.join();
}

void Startup::run() {
    m_splash = new SplashWindow(FixedTextOf(FixedText::SplashText));
    connect(m_splash, &SplashWindow::escapePressed, qApp, [] { QCoreApplication::exit(0); });
    m_splash->fadeIn();
    auto shown = std::make_shared<QElapsedTimer>();
    shown->start();
    // The work of start-up runs off the GUI thread (a configuration service may be slow to answer).
    m_thread = std::thread([this, shown] {
        // With no service configured the client asks nobody: no request leaves the machine.
        QStringList sites;
        m_client.fetch(ServiceClient::EditionName(), sites);
        if (sites.isEmpty()) sites = BuiltInSiteNames();
        QMetaObject::invokeMethod(
            this,
            [this, sites, shown] {
                const int wait = std::max<qint64>(0, kFadeInMs - shown->elapsed());
                QTimer::singleShot(wait, this, [this, sites] { workDone(sites); });
            },
            Qt::QueuedConnection);
    });
}

void Startup::workDone(const QStringList& siteNames) {
    if (m_splash) m_splash->fadeOutAndClose();
    m_splash = nullptr;
    m_window.startupDone(siteNames);
    emit windowShown();
    showUpdateNotice();
}

void Startup::showUpdateNotice() {
    if (m_client.answerFields.size() < 2) return; // no complete answer: nothing to compare
    if (!ServiceClient::IsNewerVersion(m_client.field(0))) {
        m_window.showServiceStatus(ServiceClient::StatusText() + m_client.ServiceInfoText());
        return;
    }
    const QUrl update(m_client.field(1));
    m_window.showUpdateLink(update);
    MessageBox::Show(&m_window, ServiceClient::UpdateMessage());
    UrlOpener::OpenWebAddress(update); // http and https only; nothing is downloaded or run by Norvale itself
    QTimer::singleShot(1000, qApp, [] { QCoreApplication::exit(0); });
}
