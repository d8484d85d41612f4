/*
 * Takes a store password out of the command line and keeps passwords by store name, in lower case
 * so that lookups ignore case.
 */
#include "cli/StorePassword.h"

#include <cstring>

namespace {

const char* const kOption = "--store-password";

// Overwrites the value in argv's own memory, where process listings read it; the length stays the
// same.
void BlankArgument(int argc, char** argv, const QString& value) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], kOption) != 0 || QString::fromLocal8Bit(argv[i + 1]) != value) continue;
        std::memset(argv[i + 1], 'x', std::strlen(argv[i + 1]));
        return;
    }
}

} // namespace

bool TakeStorePassword(QStringList& args, int argc, char** argv, QString& password) {
    password.clear();
    const qsizetype at = args.indexOf(QLatin1String(kOption));
    if (at < 0) return true;
    // The option came last, without a value. An absent option returns true with an empty password.
    if (at + 1 >= args.size()) return false;
    password = args[at + 1];
    args.remove(at, 2);
    BlankArgument(argc, argv, password);
    return true;
}

QString StorePasswords::passwordFor(const QString& store) const {
    return m_byStore.value(store.toLower());
}

void StorePasswords::set(const QString& store, const QString& password) {
    if (!store.isEmpty() && !password.isEmpty()) m_byStore.insert(store.toLower(), password);
}

int StorePasswords::addLines(const QString& value) {
    int unnamed = 0;
    for (QString line : value.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.endsWith(u'\r')) line.chop(1);
        // Only the first colon divides: "shop:a:b" gives the store "shop" and the password "a:b".
        // Lines lacking either part are counted, blank ones are not.
        const qsizetype colon = line.indexOf(u':');
        const QString store = colon > 0 ? line.left(colon).trimmed() : QString();
        if (store.isEmpty() || colon + 1 >= line.size()) {
            if (!line.trimmed().isEmpty()) ++unnamed;
            continue;
        }
        set(store, line.mid(colon + 1));
    }
    return unnamed;
}
