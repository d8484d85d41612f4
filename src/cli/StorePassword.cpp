#include "cli/StorePassword.h"

#include "base/Config.h"

#include <cstring>

namespace {

const char* const kOption = "--store-password";

void BlankArgument(int argc, char** argv, const QString& value) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], kOption) != 0 || QString::fromLocal8Bit(argv[i + 1]) != value) continue;
        std::memset(argv[i + 1], 'x', std::strlen(argv[i + 1]));
        return;
    }
}

} // namespace

bool TakeStorePassword(QStringList& args, int argc, char** argv, QString& password) {
    password = Config::Value("NORVALE_STORE_PASSWORD", QString());
    const qsizetype at = args.indexOf(QLatin1String(kOption));
    if (at < 0) return true;
    if (at + 1 >= args.size()) return false;
    password = args[at + 1];
    args.remove(at, 2);
    BlankArgument(argc, argv, password);
    return true;
}
