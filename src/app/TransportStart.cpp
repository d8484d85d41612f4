#include "app/TransportStart.h"

#include "app/MenuCommands.h"
#include "base/DebugLog.h"
#include "net/Proxy.h"
#include "settings/TransportSettings.h"

#include <QCoreApplication>

QStringList StartTransport(const QString& dataDir) {
    QStringList said;
    for (const TransportProblem& p : ApplyTransport(ReadTransportConfig(dataDir)))
        said.append(TransportProblemText(p));
    // Runs after ApplyTransport, so the proxy read here is the one left once the configuration has
    // been applied.
    ApplyBrowserProxy(Proxy());
    return said;
}

namespace {

// The cause in the window's language; the words of the library that found it go to the debug log.
QString AuthoritiesCause(const QString& why) {
    qCDebug(lcNet) << "authorities file:" << why;
    if (why.contains(QLatin1String("no PEM")))
        return QCoreApplication::translate("TransportProblems", "文件里没有 PEM 格式的证书");
    if (why.contains(QLatin1String("certificate block")))
        return QCoreApplication::translate("TransportProblems", "其中有无法读取的证书");
    return QCoreApplication::translate("TransportProblems", "无法读取这个文件");
}

QString ProxyCause(const QString& why) {
    if (why.contains(QLatin1String("no path")))
        return QCoreApplication::translate("TransportProblems", "代理地址不能带路径");
    return QCoreApplication::translate(
        "TransportProblems", "代理地址须为 http://、https://、socks5:// 或 socks5h:// 加主机[:端口]");
}

} // namespace

QString TransportProblemText(const TransportProblem& p) {
    using What = TransportProblem::What;
    switch (p.what) {
    case What::Authorities:
        return QCoreApplication::translate("TransportProblems",
                                           "证书文件 %1 无法使用：%2。只信任系统的证书。")
            .arg(p.value.text, AuthoritiesCause(p.why));
    case What::Proxy:
        if (p.value.source == TransportValue::Source::Environment)
            return QCoreApplication::translate("TransportProblems",
                                               "NORVALE_PROXY 不是可用的代理地址：%1。未使用代理。")
                .arg(ProxyCause(p.why));
        return QCoreApplication::translate(
                   "TransportProblems", "代理设置不是可用的代理地址：%1。未使用代理，请在“代理设置…”中修改。")
            .arg(ProxyCause(p.why));
    case What::Rate:
        return QCoreApplication::translate("TransportProblems",
                                           "限速设置“%1”不是有效的速率，下载不限速。请在下载设置中修改。")
            .arg(p.value.text);
    case What::Streams:
        return QCoreApplication::translate("TransportProblems",
                                           "并发流设置“%1”无效，使用自动。请在下载设置中修改。")
            .arg(p.value.text);
    case What::Cookies:
        break;
    }
    return QCoreApplication::translate("TransportProblems", "无法读取 Cookie 文件：%1").arg(p.value.text);
}
