// The request headers a store gets: those of a current desktop browser, since the site's front refuses
// (HTTP 567) requests that look like a plain HTTP client. Classic pages keep the program's own agent.
#pragma once

#include <QString>

// A page (list or album page, the store's home page): CR LF-separated lines; Referer when one is given.
QString StorePageHeaders(const QString& referer);
// A picture or a cover, with its page as Referer (the photo host refuses a picture without it).
QString StorePictureHeaders(const QString& referer);
// The languages a browser of the site's users asks for: the front refuses a request without them.
QString StoreAcceptLanguage();
