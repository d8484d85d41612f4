// An HTTPS server on 127.0.0.1 with a self-signed certificate made by openssl for the test (valid for
// 127.0.0.1), so that a test can trust it by adding that certificate as an authority.
#pragma once

#include <httplib.h>

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

// Has openssl write a key and a certificate into a temporary folder, loads both into an SSL server
// and serves one page from a background thread. The constructor returns only once that server is
// running, so a test can connect at once. The destructor stops the server before joining its
// thread, and the folder, declared first, is removed last.
class SelfSignedServer {
public:
    // The page every path answers with.
    explicit SelfSignedServer(const std::string& page) {
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
                                  "-days", "1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key(),
                                  "-out", certificate()});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            throw std::runtime_error("openssl: " + openssl.readAllStandardError().toStdString());
        m_server = std::make_unique<httplib::SSLServer>(certificate().toUtf8().constData(),
                                                        key().toUtf8().constData());
        // The page is captured by value, since the handler outlives the constructor's argument.
        m_server->Get(".*", [page](const httplib::Request&, httplib::Response& res) {
            res.set_content(page, "text/html");
        });
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        while (!m_server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SelfSignedServer() {
        m_server->stop();
        m_thread.join();
    }
    SelfSignedServer(const SelfSignedServer&) = delete;
    SelfSignedServer& operator=(const SelfSignedServer&) = delete;

    int port() const { return m_port; }
    QString certificate() const { return m_dir.path() + "/cert.pem"; }
    QString key() const { return m_dir.path() + "/key.pem"; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<httplib::SSLServer> m_server;
    int m_port = 0;
    std::thread m_thread;
};
