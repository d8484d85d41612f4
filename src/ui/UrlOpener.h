// Hands an address to the desktop (browser, file manager): only http, https and local files. Tests replace
// it.
#pragma once

#include <QUrl>

#include <functional>

namespace UrlOpener {

// False when the address was not handed on (another scheme, or the desktop refused it).
bool Open(const QUrl& url);
// For addresses from outside (the configuration service): http and https only, never a local file.
bool OpenWebAddress(const QUrl& url);
void ReplaceForTests(std::function<bool(const QUrl&)> opener);

} // namespace UrlOpener
