#include "app/MenuCommands.h"

#include "app/JobController.h"
#include "app/MainWindow.h"
#include "net/Proxy.h"
#include "net/RateLimit.h"
#include "net/TransfersPerHost.h"
#include "settings/Settings.h"
#include "settings/TextSettings.h"
#include "text/FixedTexts.h"
#include "ui/AboutDialog.h"
#include "ui/DownloadSettingsDialog.h"
#include "ui/FileNameSettingsDialog.h"
#include "ui/ProxyDialog.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QNetworkProxy>
#include <QUrl>

void ApplyLimitRate(const QString& dataDir) {
    int64_t rate = 0;
    // The fallback overwrites whatever a failed parse left in rate, so SetRateLimit gets either a
    // parsed value or 0.
    if (!ParseRate(ReadLimitRate(dataDir), rate)) rate = 0;
    SetRateLimit(rate);
}

void ApplyBrowserProxy(const QString& text) {
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    if (text.isEmpty() || scheme == QLatin1String("https")) {
        // Qt has no proxy of that kind: the browser keeps to the environment's.
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        return;
    }
    // An earlier empty or https text may have switched the system configuration on, so it goes off
    // before the explicit proxy is set.
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    // Only the prefix counts: "socks5" and "socks5h" both give Socks5Proxy, and any other scheme
    // that gets here is treated as HTTP.
    const bool socks = scheme.startsWith(QLatin1String("socks"));
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(socks ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy, url.host(),
                      quint16(url.port(socks ? 1080 : 8080)), url.userName(), url.password()));
}

void ApplyProxyEverywhere(const QString& text) {
    SetProxy(text);
    ApplyBrowserProxy(text);
}

void MenuCommands::openHelp(HelpPage page) {
    const QUrl url = HelpPageAddress(page);
    if (url.isValid()) m_window.openOnDesktop(url);
}

// The window must already have its JobController, because jobs() is dereferenced while connecting.
// As a child of the window, this object is deleted along with it.
MenuCommands::MenuCommands(MainWindow& window, SettingsStore& settings, const MenuActions& actions)
    : QObject(&window), m_window(window), m_settings(settings), m_actions(actions) {
    m_actions.spacer->setText(QString(13, u' ')); // a gap on the menu bar
    for (QMenu* m : m_actions.popups)
        connect(m, &QMenu::aboutToShow, this, &MenuCommands::updateStates);
    // Plain copies for the lambdas: clang before 16 cannot capture a structured binding.
    for (const auto& item : m_actions.options) {
        QAction* const action = item.first;
        const DownloadOption option = item.second;
        connect(action, &QAction::triggered, this, [this, action, option] { toggleOption(action, option); });
    }
    for (const auto& item : m_actions.logins) {
        const LoginSite site = item.second;
        connect(item.first, &QAction::triggered, this, [this, site] {
            // The address box and the QQ kind are read at the click, not when the connection is
            // made.
            m_window.openLoginWindow(LoginStartAddress(site, m_window.addressText(), m_window.qqKind()));
        });
    }
    connect(m_actions.downloadSettings, &QAction::triggered, this, &MenuCommands::editDownloadSettings);
    connect(m_actions.fileNameSettings, &QAction::triggered, this, &MenuCommands::editFileNameSettings);
    connect(m_actions.proxySettings, &QAction::triggered, this, &MenuCommands::editProxySettings);
    connect(m_actions.checkFiles, &QAction::triggered, &m_window.jobs(), &JobController::checkFiles);
    connect(m_actions.usage, &QAction::triggered, this, [this] { openHelp(HelpPage::Usage); });
    connect(m_actions.consult, &QAction::triggered, this, [this] { openHelp(HelpPage::Questions); });
    connect(m_actions.feedback, &QAction::triggered, this, [this] { openHelp(HelpPage::Feedback); });
    connect(m_actions.fileTools, &QAction::triggered, this, [this] { openHelp(HelpPage::FileTools); });
    connect(m_actions.version, &QAction::triggered, this, [this] {
        AboutDialog about(&m_window);
        about.exec();
    });
}

void MenuCommands::updateStates() {
    const DownloadOptionBits options = m_settings.optionBits();
    for (const auto& [action, option] : m_actions.options)
        action->setChecked(options.has(option));
}

void MenuCommands::toggleOption(QAction* action, DownloadOption option) {
    m_settings.toggleOption(option);
    // The action's own toggle is not the truth: the options are.
    action->setChecked(m_settings.option(option));
    // The line above sets only the clicked item; this brings the other option items in line with
    // the store.
    updateStates();
}

void MenuCommands::editDownloadSettings() {
    DownloadLimits limits = m_settings.downloadLimits();
    DownloadSettingsDialog dialog(limits, &m_window);
    dialog.setOptions(m_settings.optionBits());
    dialog.setSkipTitles(ReadSkipTitles(m_settings.dataDir()));
    dialog.setLimitRate(ReadLimitRate(m_settings.dataDir()));
    dialog.setStreams(ReadStreams(m_settings.dataDir()));
    if (dialog.exec() != QDialog::Accepted) return;
    m_settings.setDownloadLimits(limits);
    SetTransfersPerHost(limits.threads);
    if (dialog.skipTitles() != ReadSkipTitles(m_settings.dataDir()))
        WriteSkipTitles(m_settings.dataDir(), dialog.skipTitles());
    WriteLimitRate(m_settings.dataDir(), dialog.limitRate());
    ApplyLimitRate(m_settings.dataDir()); // the transfers under way too
    WriteStreams(m_settings.dataDir(), dialog.streams());
    int streams = 0;
    SetStreams(ParseStreams(dialog.streams(), streams) ? streams : 0); // from the next job on
    // Only the dialog's two options: the others may have changed through the menu meanwhile.
    m_settings.setOptions({DownloadOption::RefetchExisting, DownloadOption::Videos}, dialog.options());
}

void MenuCommands::editFileNameSettings() {
    NamingRules rules = m_settings.namingRules();
    FileNameSettingsDialog dialog(rules, &m_window);
    if (dialog.exec() != QDialog::Accepted) return;
    // The options are no part of the rules: what the menu changed meanwhile stays.
    m_settings.setNamingRules(rules);
}

void MenuCommands::editProxySettings() {
    ProxyDialog dialog(&m_window);
    // The proxy in use (its password this run's), else the one kept.
    dialog.setAddress(Proxy().isEmpty() ? ReadProxy(m_settings.dataDir()) : Proxy());
    if (dialog.exec() != QDialog::Accepted) return;
    // The stored address and the applied one are asked for separately, so what addressToKeep()
    // leaves out still takes effect for this run.
    WriteProxy(m_settings.dataDir(), dialog.addressToKeep());
    ApplyProxyEverywhere(dialog.address());
}
