// The proxy every request of the process goes through: `--proxy URL`, NORVALE_PROXY or the window's proxy
// setting (http://, https://, socks5:// or socks5h://, user and password possibly in the URL). Without one,
// libcurl's http_proxy, https_proxy and no_proxy apply. A password is never printed nor logged.
#pragma once

#include <QString>

// Whether the text is a proxy address Norvale uses; why not when it is not.
bool IsProxyAddress(const QString& url, QString* why = nullptr);
// Empty: the environment's proxy variables. False (nothing changed) for an address that is none.
bool SetProxy(const QString& url);
QString Proxy();
// HOST:PORT of the proxy set (the port only when the address gives one); empty when none is.
QString ProxyHostPort();
// The address as it may be shown: the password replaced by "***".
QString ShownProxy(const QString& url);

typedef void CURL;
void ApplyProxy(CURL* curl);
