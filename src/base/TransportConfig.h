// How every transfer of a process is made: the certificate authorities trusted besides the system's, the
// proxy, the rate limit, the streams ceiling and the cookie file. Read once at start-up by either program
// (the environment, the data folder's settings, and the command line's options over them), then applied to
// the transfer layer, which names every value it cannot use.
#pragma once

#include <QList>
#include <QString>

struct TransportValue {
    enum class Source : unsigned char {
        Environment, // NORVALE_CA_BUNDLE, NORVALE_PROXY
        Option,      // --cacert, --proxy, --limit-rate
        Setting,     // the data folder's settings (the window's dialogs, "settings set")
    };
    QString text;
    Source source = Source::Setting;
};

struct TransportConfig {
    QList<TransportValue> authorities; // PEM files
    TransportValue proxy;              // empty: libcurl's http_proxy, https_proxy and no_proxy
    TransportValue rate;               // as curl writes a rate; empty or "0": no limit
    TransportValue streams;            // "auto" or 1 to 64; empty: auto
    QString cookieFile;                // the cookie store's file; empty: none
};
