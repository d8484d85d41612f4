#include "app/Startup.h"

#include "app/CNorvaleDlg.h"
#include "core/FixedTexts.h"
#include "ui/CSplashScreenEx.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

namespace {

constexpr int kFadeInMs = 500;

} // namespace

bool InstallChineseTranslations(QApplication& app) {
    auto* qt = new QTranslator(&app);
    if (!qt->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    app.installTranslator(qt);
    return true;
}

QStringList BuiltInSiteNames() {
    static const char16_t* const names[] = {
        u"QQ空间",     u"百度", u"网易", u"人人",      u"新浪", u"56",   u"POCO",
        u"又拍",       u"51",   u"ZOL",  u"PChome",    u"淘宝", u"美空", u"宝宝树",
        u"太平洋电脑", u"虎扑", u"京东", u"Instagram", u"花瓣",
    };
    QStringList out;
    for (const char16_t* n : names)
        out.append(QString::fromUtf16(n));
    return out;
}

Startup::Startup(CNorvaleDlg& window) : m_window(window) {}

Startup::~Startup() {
    if (m_thread.joinable()) m_thread.join();
}

void Startup::run() {
    m_splash = new CSplashScreenEx(FixedTextOf(FixedText::SplashText));
    connect(m_splash, &CSplashScreenEx::escapePressed, qApp, [] { QCoreApplication::exit(0); });
    m_splash->fadeIn();
    auto shown = std::make_shared<QElapsedTimer>();
    shown->start();
    // The work of start-up runs off the GUI thread (a configuration service may be slow to answer).
    m_thread = std::thread([this, shown] {
        const QStringList sites = BuiltInSiteNames();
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
    emit finished();
}
