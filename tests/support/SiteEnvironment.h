// The photo site's host settings of a test, put back as they were when the test ends, whatever happens in it:
// every NORVALE_SITE_* variable is restored (or unset again).
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>

#include <optional>
#include <utility>

class SiteEnvironment {
public:
    SiteEnvironment() {
        const QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
        for (const QString& name : now.keys())
            if (name.startsWith(QLatin1String("NORVALE_SITE_")))
                m_saved.append({name.toUtf8(), now.value(name).toUtf8()});
    }
    ~SiteEnvironment() {
        const QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
        for (const QString& name : now.keys())
            if (name.startsWith(QLatin1String("NORVALE_SITE_"))) qunsetenv(name.toUtf8().constData());
        for (const auto& [name, value] : m_saved)
            qputenv(name.constData(), value);
    }
    SiteEnvironment(const SiteEnvironment&) = delete;
    SiteEnvironment& operator=(const SiteEnvironment&) = delete;

    // The classic pages' host ("127.0.0.1:PORT") and the stores' second-level host ("x.localhost:PORT");
    // an empty text unsets it.
    void setMainHost(const QByteArray& hostPort) { set("NORVALE_SITE_MAIN_HOST", hostPort); }
    void setAltHost(const QByteArray& hostPort) { set("NORVALE_SITE_ALT_HOST", hostPort); }
    void set(const char* name, const QByteArray& value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

private:
    QList<std::pair<QByteArray, QByteArray>> m_saved;
};
