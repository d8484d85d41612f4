// Certificate checks stay on for https (an added authority is trusted beside the system's), and no cookie
// text reaches the debug log.
#include "net/CookieStore.h"
#include "net/HttpFetch.h"
#include "net/TrustedAuthorities.h"

#include "SelfSignedServer.h"
#include "TestServers.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <QFile>

#include <mutex>

namespace {

TEST(Https, AnUntrustedCertificateFailsUnlessItsAuthorityIsAdded) {
    SelfSignedServer server("secret page");
    const int port = server.port();
    const QString key = server.key(), cert = server.certificate();
    QTemporaryDir dir;

    // Each fetch on a thread of its own: a thread's handle would keep a connection checked before.
    const auto fetch = [port](FetchResult& resp) {
        bool ok = false;
        std::thread([&] {
            FetchRequest req(QString("https://127.0.0.1:%1/").arg(port), QString(), 5000);
            req.retryPauseSec = 0;
            ok = (resp = FetchUrl(req)).ok();
        }).join();
        return ok;
    };
    FetchResult resp;
    EXPECT_FALSE(fetch(resp)); // self-signed: not trusted
    EXPECT_TRUE(resp.body.isEmpty());
    EXPECT_TRUE(resp.error.contains("certificate", Qt::CaseInsensitive)) << resp.error.toStdString();
    EXPECT_TRUE(resp.untrusted); // final: FetchUrl asks no second time

    // Its authority added (as --cacert or NORVALE_CA_BUNDLE do): trusted, beside the system's store.
    QString why;
    EXPECT_FALSE(AddTrustedAuthorities(key, &why)); // a key is no certificate
    EXPECT_FALSE(AddTrustedAuthorities(dir.path() + "/none.pem", &why));
    ASSERT_TRUE(AddTrustedAuthorities(cert, &why)) << why.toStdString();
    EXPECT_TRUE(fetch(resp)) << resp.error.toStdString();
    EXPECT_EQ(resp.body, "secret page");
    ClearTrustedAuthorities();
    EXPECT_FALSE(fetch(resp));
}

// An authorities file is read as the TLS library will read it: one block that is no certificate (after good
// ones too) refuses the whole file, naming the block, and adds nothing; the good one alone is trusted.
TEST(Https, AnAuthoritiesFileWithABrokenBlockIsRefusedWhole) {
    SelfSignedServer server("page");
    QFile certificate(server.certificate());
    ASSERT_TRUE(certificate.open(QIODevice::ReadOnly));
    const QByteArray good = certificate.readAll();
    const QByteArray broken =
        "-----BEGIN CERTIFICATE-----\nTm90IGEgY2VydGlmaWNhdGU=\n-----END CERTIFICATE-----\n";
    const struct {
        const char* kind;
        QByteArray pem;
        const char* says;
    } cases[] = {
        {"a marker and no certificate", broken, "block 1 is not a certificate"},
        {"a good one, then a broken one", good + broken, "block 2 is not a certificate"},
        {"a good one, then one without its end", good + "-----BEGIN CERTIFICATE-----\nMIIB\n",
         "block 2 has no end"},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + "/authorities.pem";
    const auto trusted = [&server] {
        FetchResult resp;
        bool ok = false;
        std::thread([&] {
            FetchRequest req(QString("https://127.0.0.1:%1/").arg(server.port()), QString(), 5000);
            req.retryPauseSec = 0;
            ok = (resp = FetchUrl(req)).ok();
        }).join();
        return ok;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.pem);
        f.close();
        QString why;
        EXPECT_FALSE(AddTrustedAuthorities(path, &why));
        EXPECT_TRUE(why.contains(QString::fromLatin1(c.says))) << why.toStdString();
        EXPECT_FALSE(trusted()); // nothing of the file was added
    }
    QString why;
    ASSERT_TRUE(AddTrustedAuthorities(server.certificate(), &why)) << why.toStdString();
    EXPECT_TRUE(trusted());
    ClearTrustedAuthorities();
}

std::mutex g_logLock;
QStringList g_log;

void Capture(QtMsgType, const QMessageLogContext&, const QString& msg) {
    std::lock_guard guard(g_logLock);
    g_log << msg;
}

TEST(DebugLog, NeverHoldsCookieValues) {
    QLoggingCategory::setFilterRules("norvale.*.debug=true");
    const QtMessageHandler old = qInstallMessageHandler(Capture);
    HttpTestServer s;
    s.server.Get("/p", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "fresh=set-by-site-7f3a; Path=/");
        res.set_content("page", "text/html");
    });
    s.start();
    CookieStore::Shared().clear();
    Cookie c;
    c.name = "login";
    c.value = "token-9c1e";
    c.domain = "127.0.0.1";
    CookieStore::Shared().add(c);
    FetchRequest req(QString::fromStdString(s.base() + "/p?password=hunter2"), QString(), 5000);
    FetchResult resp;
    EXPECT_TRUE((resp = FetchUrl(req)).ok());
    qInstallMessageHandler(old);
    QLoggingCategory::setFilterRules("norvale.*.debug=false");
    CookieStore::Shared().clear();
    std::lock_guard guard(g_logLock);
    EXPECT_FALSE(g_log.isEmpty()); // the log was on
    for (const QString& line : g_log) {
        EXPECT_FALSE(line.contains("token-9c1e")) << line.toStdString();
        EXPECT_FALSE(line.contains("set-by-site-7f3a")) << line.toStdString();
        EXPECT_FALSE(line.contains("hunter2")) << line.toStdString();
    }
}

} // namespace
