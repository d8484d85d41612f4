// The login browser's profile: persistent, in the data folder, readable by the user only, and sharing every
// cookie with the program's cookie store in both directions.
#pragma once

#include <QObject>
#include <QString>

class QNetworkCookie;
class QWebEngineProfile;
struct Cookie;

class LoginProfile : public QObject {
    Q_OBJECT
public:
    // folder: the data folder's browser folder (made with mode 0700).
    LoginProfile(const QString& folder, QObject* parent = nullptr);
    QWebEngineProfile* profile() const { return m_profile; }

    // The store's cookies into the browser (an earlier run's, an imported file's, a job's).
    void pushStoreCookies();

    static Cookie FromNetworkCookie(const QNetworkCookie& c);
    static QNetworkCookie ToNetworkCookie(const Cookie& c);

private:
    QWebEngineProfile* m_profile;
};
