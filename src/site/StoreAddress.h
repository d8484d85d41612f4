// Addresses of the store layout of the photo site: every member ("store") on its own sub-host of the
// second host, over https or http.
#pragma once

#include <QString>

struct StoreAddress {
    QString origin;    // "https://STORE.x.yupoo.com", with the port when the address gave one
    QString store;     // the sub-host's first label
    QString albumId;   // set: one album; empty: a list of albums
    QString listPath;  // "/albums", "/categories/ID" or "/collections/ID"
    QString listQuery; // query items of the list address besides "page" ("isSubCate=true")

    QString listPageUrl(int page) const;
    QString albumUrl() const; // the album's own address, also the Referer of its pictures
    QString albumPageUrl(int page) const;
};

// False for any address that is not on a member sub-host of the configured second host (host and port
// matched together when the configured value has a port).
bool ParseStoreAddress(const QString& address, StoreAddress& out);
inline bool IsStoreAddress(const QString& address) {
    StoreAddress unused;
    return ParseStoreAddress(address, unused);
}
// A protocol-relative address ("//photo…") takes the scheme of the page it is on.
QString WithPageScheme(const QString& address, const QString& pageUrl);
