/*
 * Both open functions check the address before calling one shared, replaceable opener, so a
 * replacement sees only addresses that passed.
 */
#include "ui/UrlOpener.h"

#include "text/FixedTexts.h"

#include <QDesktopServices>

namespace {

std::function<bool(const QUrl&)>& Opener() {
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return opener;
}

} // namespace

namespace UrlOpener {

bool Open(const QUrl& url) {
    return IsOpenableAddress(url) && Opener()(url);
}

bool OpenWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           Opener()(url);
}

// The replacement stays in force until another call sets a new one; the default is not restored by
// itself.
void ReplaceForTests(std::function<bool(const QUrl&)> opener) {
    Opener() = std::move(opener);
}

} // namespace UrlOpener
