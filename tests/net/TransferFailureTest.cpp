// A transfer's failure as each front end says it: the window in its own words, the command line with its
// options, anything else as the fetch worded it.
#include "net/TransferFailure.h"

#include "base/Utf16.h"

#include <gtest/gtest.h>

namespace {

TEST(TransferFailure, WordedForTheWindowAndForTheCommandLine) {
    const QString host = QStringLiteral("demo.x.localhost:8443");
    const struct {
        QString failure, window, commandLine;
    } cases[] = {
        {host + ": " + UntrustedCertificateCause("SSL peer certificate or SSH remote key was not OK"),
         U(u"网站的证书不受信任（demo.x.localhost:8443）：请检查网址，以及“代理设置…”中的代理是否可信"),
         "--cacert"},
        {host + ": " +
             UnreachableProxyCause("127.0.0.1:9", "Couldn't connect to server (Connection refused)"),
         U(u"无法连接代理服务器 127.0.0.1:9：请在“代理设置…”中检查代理地址"), "--proxy"},
        {host + ": Couldn't connect to server (Connection refused)",
         U(u"无法连接到网站 demo.x.localhost:8443（连接被拒绝）：请检查网络"), QString()},
        {host + ": HTTP 500", U(u"网站 demo.x.localhost:8443 返回了错误（HTTP 500）"), QString()},
        {host + ": HTTP 567: the site refused the request",
         U(u"网站 demo.x.localhost:8443 拒绝了访问（HTTP 567）：请过一会儿再试"), QString()},
        {host + ": page 2 of 3 shows no album", host + ": page 2 of 3 shows no album", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure.toStdString());
        EXPECT_EQ(WindowFailureText(c.failure), c.window);
        const QString cli = CommandLineFailureText(c.failure);
        EXPECT_TRUE(cli.startsWith(c.failure)) << cli.toStdString(); // libcurl's words stay
        if (c.commandLine.isEmpty())
            EXPECT_EQ(cli, c.failure);
        else
            EXPECT_TRUE(cli.contains(c.commandLine)) << cli.toStdString();
    }
}

} // namespace
