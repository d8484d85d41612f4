#include "site/ListScope.h"

#include "site/ClassicAddress.h"
#include "site/StoreAddress.h"
#include "text/TextScan.h"

ListScope ListScopeOf(const QString& address) {
    const QString trimmed = address.trimmed();
    if (StoreAddress store; ParseStoreAddress(trimmed, store)) {
        if (!store.albumId.isEmpty()) return ListScope::OneAlbum;
        return store.listPath == QLatin1String("/albums") ? ListScope::WholeMember : ListScope::Part;
    }
    QString classic = NormaliseClassicAddress(trimmed);
    if (!ExtractBetween(classic, QStringLiteral("albums/"), QStringLiteral("/")).isEmpty())
        return ListScope::OneAlbum;
    return trimmed.contains(QLatin1String("/collections/")) ? ListScope::Part : ListScope::WholeMember;
}
