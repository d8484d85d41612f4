// The configuration service as static pages: a directory page, a candidate listing and the answer of this
// edition, marked and enciphered as the client expects, for any static web server (query strings ignored).
#pragma once

#include <QString>
#include <QStringList>

struct ServicePagesResult {
    bool ok = false;
    QString error;
    QString serviceUrl; // the value for NORVALE_SERVICE_URLS
};

// base: the address at which the folder is served. Sites: at least two names.
ServicePagesResult WriteServicePages(const QString& folder, const QString& base, const QString& version,
                                     const QString& updateAddress, const QStringList& sites);
