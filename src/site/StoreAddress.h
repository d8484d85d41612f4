// Addresses of the store layout of the photo site: every member ("store") on its own sub-host of the
// second host, over https or http; the second host also shows a store's pages under "/photos/STORE/".
#pragma once

#include <QString>

struct StoreAddress {
    QString origin;    // "https://STORE.x.yupoo.com", with the port when the address gave one
    QString store;     // the sub-host's first label
    QString host;      // the store host it is on ("x.yupoo.com", or one of NORVALE_SITE_STORE_HOSTS), no port
    QString albumId;   // set: one album; empty: a list of albums
    QString listPath;  // "/albums", "/categories/ID", "/collections/ID" or "/search/album"
    QString listQuery; // query items of the list address besides "page" ("isSubCate=true", "uid=1&q=…")

    QString listPageUrl(int page) const;
    QString albumUrl() const; // the album's own address, also the Referer of its pictures
    QString albumPageUrl(int page) const;
};

// False for any address that is not on a member sub-host of the configured second host or another store host
// (NORVALE_SITE_STORE_HOSTS), nor under "/photos/STORE/" of such a host itself (host and port matched
// together when the configured value has a port). The path form is read as the same page of the store's own
// sub-host.
bool ParseStoreAddress(const QString& address, StoreAddress& out);
inline bool IsStoreAddress(const QString& address) {
    StoreAddress unused;
    return ParseStoreAddress(address, unused);
}
// A link the site wraps as "https://SECOND-HOST/external?url=<encoded target>": the plain target; any other
// address as it is.
QString UnwrapExternalLink(const QString& address);
// A protocol-relative address ("//photo…") takes the scheme of the page it is on.
QString WithPageScheme(const QString& address, const QString& pageUrl);

// Which member an address of the photo site is of: "store:NAME" for a store of today's site on the second
// host (either host form), "store:NAME@HOST" on another store host, "photos:NAME" for a member of the
// classic pages; empty for any other address.
QString MemberKeyOf(const QString& address);
// Whether two member keys name one member: the classic pages' "photos:NAME" and the store "store:NAME" of the
// second host are one account; a store of a further domain is another.
bool SameMember(const QString& a, const QString& b);
// The folder a store's albums go under: its name, with "@" and its host for a store of a further domain, so
// that two stores of one name never share a folder.
QString StoreFolderName(const StoreAddress& store);
