// Small text helpers shared by the demo site's page writers.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

inline uint64_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    return x ^ (x >> 33);
}

inline std::string Html(const QString& text) {
    QString t = text;
    // The ampersand must go first: after the others it would turn the finished "&lt;" into
    // "&amp;lt;". With the double quote replaced too, the result also fits a double-quoted
    // attribute.
    t.replace(u'&', QLatin1String("&amp;"))
        .replace(u'<', QLatin1String("&lt;"))
        .replace(u'>', QLatin1String("&gt;"));
    t.replace(u'"', QLatin1String("&quot;"));
    return t.toStdString();
}

inline std::string S(const QString& t) {
    return t.toStdString();
}
