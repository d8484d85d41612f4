/*
 * Hands each configured value to the network module that keeps it and collects what could not be
 * used, so one bad value never stops the others from being applied. A rejected proxy, rate or
 * streams value leaves its module in the same state as an empty one.
 */
#include "net/TransportSetup.h"

#include "net/CookieStore.h"
#include "net/Proxy.h"
#include "net/RateLimit.h"
#include "net/TransfersPerHost.h"
#include "net/TrustedAuthorities.h"

#include <QFileInfo>

QList<TransportProblem> ApplyTransport(const TransportConfig& config) {
    using What = TransportProblem::What;
    QList<TransportProblem> problems;
    for (const TransportValue& file : config.authorities) {
        // Each file stands alone: a refused one adds nothing, while those before and after it
        // still count.
        QString why;
        if (!file.text.isEmpty() && !AddTrustedAuthorities(file.text, &why))
            problems.append({What::Authorities, file, why});
    }
    QString why;
    if (config.proxy.text.isEmpty() || IsProxyAddress(config.proxy.text, &why)) {
        SetProxy(config.proxy.text);
    } else {
        TransportValue shown = config.proxy;
        // The problem carries the form made for display instead of the text as typed, which may
        // hold a password.
        shown.text = ShownProxy(shown.text);
        problems.append({What::Proxy, shown, why});
        SetProxy(QString()); // the environment's, as without any
    }
    int64_t rate = 0;
    if (!config.rate.text.isEmpty() && !ParseRate(config.rate.text, rate)) {
        problems.append({What::Rate, config.rate, QString()});
        // Whatever the failed parse left behind is dropped, so the limit set below is the one an
        // empty setting gives.
        rate = 0;
    }
    SetRateLimit(rate);
    int streams = 0;
    if (!config.streams.text.isEmpty() && !ParseStreams(config.streams.text, streams)) {
        problems.append({What::Streams, config.streams, QString()});
        streams = 0;
    }
    SetStreams(streams);
    if (!config.cookieFile.isEmpty()) {
        // None yet is no problem: the first run makes it.
        if (!CookieStore::Shared().load(config.cookieFile) && QFileInfo::exists(config.cookieFile))
            problems.append({What::Cookies, {config.cookieFile, TransportValue::Source::Setting}, QString()});
        CookieStore::Shared().setFile(config.cookieFile);
    }
    return problems;
}
