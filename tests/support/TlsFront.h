// tools/tls-front before a site of a test: nginx on 127.0.0.1 with TLS and HTTP/2, proxying to the site's
// port, its certificate signed by an authority made for this front alone. Stopped, nginx with it, when it
// goes. Tests that use it fail, rather than skip, where nginx is missing: scripts/setup installs it.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

class TlsFront {
public:
    explicit TlsFront(int backendPort) {
        m_process.start(QStringLiteral(NORVALE_TLS_FRONT_PATH),
                        {QStringLiteral("--backend"), QStringLiteral("127.0.0.1:%1").arg(backendPort)});
        QElapsedTimer timer;
        timer.start();
        // The authority's keys are made before nginx starts: a few seconds at most.
        while (m_log.isEmpty() && timer.elapsed() < 30000) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(200) &&
                m_process.state() == QProcess::NotRunning)
                break;
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (line.startsWith(QLatin1String("port="))) m_port = line.mid(5).toInt();
                if (line.startsWith(QLatin1String("ca="))) m_ca = line.mid(3);
                if (line.startsWith(QLatin1String("log="))) m_log = line.mid(4);
            }
        }
        if (started()) return;
        const QString why = m_process.error() == QProcess::FailedToStart ? m_process.errorString()
                            : m_process.state() == QProcess::NotRunning
                                ? QString::fromUtf8(m_process.readAllStandardError()).trimmed()
                                : QStringLiteral("no port, authority and log within 30 s");
        m_error = QStringLiteral("%1 did not start: %2").arg(QStringLiteral(NORVALE_TLS_FRONT_PATH), why);
    }
    ~TlsFront() {
        // SIGTERM lets the script stop its nginx; killing the script would leave nginx running.
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) m_process.kill();
        m_process.waitForFinished(1000);
    }
    TlsFront(const TlsFront&) = delete;
    TlsFront& operator=(const TlsFront&) = delete;

    bool started() const { return m_port > 0 && !m_ca.isEmpty() && !m_log.isEmpty(); }
    QString error() const { return m_error; } // why it did not start
    int port() const { return m_port; }
    QString ca() const { return m_ca; } // the authority's certificate, PEM

    // The access log's lines, each "connection requests-on-it reused protocol status host uri bytes time
    // end". nginx writes a line once a response is sent, so a client may be done a moment before: this waits
    // up to two seconds for at least that many lines.
    QStringList logLines(int atLeast = 0) const {
        QStringList lines;
        for (int i = 0; i < 20; ++i) {
            QFile f(m_log);
            lines.clear();
            if (f.open(QIODevice::ReadOnly))
                lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
            if (lines.size() >= atLeast) break;
            QThread::msleep(100);
        }
        return lines;
    }

private:
    QProcess m_process;
    int m_port = 0;
    QString m_ca, m_log, m_error;
};
