#include "settings/TransportSettings.h"

#include "base/Config.h"
#include "settings/TextSettings.h"

TransportConfig ReadTransportConfig(const QString& dataDir) {
    using Source = TransportValue::Source;
    TransportConfig config;
    if (const QString bundle = Config::Value("NORVALE_CA_BUNDLE", QString()); !bundle.isEmpty())
        config.authorities.append({bundle, Source::Environment});
    if (const QString variable = Config::Value("NORVALE_PROXY", QString()); !variable.isEmpty())
        config.proxy = {variable, Source::Environment};
    else
        config.proxy = {ReadProxy(dataDir), Source::Setting};
    config.rate = {ReadLimitRate(dataDir).trimmed(), Source::Setting};
    config.streams = {ReadStreams(dataDir).trimmed(), Source::Setting};
    config.cookieFile = dataDir + QStringLiteral("cookies.txt");
    return config;
}
