// The demo member, and the other stores beside it, in the store markup: STORE.x.localhost serves a store's
// home page, album lists, search results and album pages, photo.localhost/STORE/ its pictures, which need
// their album page as Referer (567 otherwise, as the real site). The store's front answers 567 to a page
// request without Accept-Language; the store can be locked (its password in the cookie "indexlockcode"),
// suspended, or have removed an album.
#include "DemoSite.h"
#include "DemoText.h"

#include <httplib.h>

#include <QUrl>

namespace {

// The pager under a list or album page of more than one page, as the live site shows it; announced: the total
// it states (0: pages).
std::string PaginationNav(const std::string& path, int n, int pages, int announced = 0) {
    // An announced total above 1 brings the pager out even for a single page. The endless list
    // depends on this: it passes pages = 1 and a total that is one above the page asked for.
    if (pages <= 1 && announced <= 1) return {};
    // The path goes into the href as it is, so callers hand it over already escaped. "/albums"
    // gives "/albums?page&#x3D;2", which an HTML parser reads as "/albums?page=2"; a path that has
    // a query gets "&amp;" instead of "?".
    const std::string pageLink = path + (path.find('?') == std::string::npos ? "?" : "&amp;") + "page&#x3D;";
    std::string html = "<nav class=\"pagination__main\"><div class=\"none_select pagination__buttons\">";
    for (int p = 1; p <= pages; ++p)
        html += "<a href=\"" + pageLink + std::to_string(p) +
                "\" class=\"pagination__number pagination__button" + (p == n ? " pagination__active" : "") +
                "\">" + std::to_string(p) + "</a>";
    // The stated total and the buttons can disagree: with pages = 3 and announced = 7 there are
    // three links, but the text and the input's max say 7.
    const std::string total = std::to_string(announced > 0 ? announced : pages);
    html += "</div><form class=\"pagination__jumpwrap\"><span>in total " + total +
            " pages</span><input name=\"page\" type=\"number\" step=\"1\" min=\"1\" max=\"" + total +
            "\"></form></nav>";
    return html;
}

const char* const kPlaceholder = "data:image/gif;base64,R0lGODlhAQABAAAAACw=";

int PageParam(const httplib::Request& req) {
    // Text that is no number comes out of atoi as 0 and is raised to 1, like zero and negative
    // pages. There is no upper bound here; the callers compare the result with their own page
    // count.
    const int n = req.has_param("page") ? std::atoi(req.get_param_value("page").c_str()) : 1;
    return std::max(1, n);
}

// Host without the port.
std::string HostName(const httplib::Request& req) {
    const std::string host = req.get_header_value("Host");
    return host.substr(0, host.find(':'));
}

std::string OriginalName(const DemoPhoto& p) {
    // The name is worked out from the id alone, so the album page and the picture route agree on
    // it without storing it. Id 1001 gives 1001 * 7919 = 7926919, in hex "78f487".
    return QString::number(p.id.toLongLong() * 7919, 16).toStdString();
}

// The extension of a picture's addresses in the store markup.
std::string Extension(const DemoPhoto& p) {
    // Both forms include the dot. The album page builds its addresses with this and the picture
    // route compares the requested extension with it, so a change here moves both together.
    if (!p.storeExt.isEmpty()) return S(p.storeExt);
    return p.png ? ".png" : ".jpg";
}

// Whether the request's cookies hold name=value, value percent-decoded. The Cookie header is decoded first:
// cpp-httplib 0.11 hands header values over decoded already, later versions as sent; either way the decoded
// form is compared, and a value stands up to the end or a ";".
bool HoldsCookie(const httplib::Request& req, const std::string& name, const std::string& value) {
    const std::string header =
        QByteArray::fromPercentEncoding(QByteArray::fromStdString(req.get_header_value("Cookie")))
            .toStdString();
    const std::string pair = name + "=" + value;
    // A hit counts only as a whole cookie, so the search goes on after a false one. In
    // "demo_visit=12; demo_visit=1" the hit at 0 is followed by "2" and fails; the one at 15 has a
    // space before it and the end after it, and holds.
    for (size_t at = header.find(pair); at != std::string::npos; at = header.find(pair, at + 1)) {
        const bool starts = at == 0 || header[at - 1] == ' ' || header[at - 1] == ';';
        const size_t end = at + pair.size();
        if (starts && (end == header.size() || header[end] == ';')) return true;
    }
    return false;
}

// "https://example.com/shop?id=ID&from=demo" wrapped as the site wraps the links of a description.
// As the live site wraps a link: the target's "&" as an entity, the whole encoded twice.
std::string WrappedLink(const std::string& altHost, const DemoAlbum& a) {
    // Whoever reads the link has to undo three layers: "&" is first written as an entity, then the
    // percent encoding runs twice, so that "&amp;" arrives as "%2526amp%253B".
    const QByteArray target = "https://example.com/shop?id=" + a.id.toUtf8() + "&amp;from=demo";
    return "http://" + altHost +
           "/external?url=" + target.toPercentEncoding().toPercentEncoding().toStdString();
}

} // namespace

DemoSite::Store* DemoSite::storeOfHost(const httplib::Request& req) {
    // Every store is served on both store domains, as the site's stores are on its second one.
    const QString host = QString::fromStdString(HostName(req));
    // The leading dot keeps the two domains apart: "shop.zx.localhost" does not end with
    // ".x.localhost", because a "z" stands before the "x". Cutting the suffix off leaves "shop" as
    // the store's name. A host on neither domain gives null, which the routes answer with 404.
    for (const QLatin1String suffix : {QLatin1String(".x.localhost"), QLatin1String(".zx.localhost")})
        if (host.endsWith(suffix)) return storeNamed(host.chopped(suffix.size()));
    return nullptr;
}

// Returns true when it has already written the answer, and the caller must then return without
// touching the response. The refusals apply to every store and come first; suspension and the
// password follow, for the first store alone.
bool DemoSite::storeGate(const httplib::Request& req, httplib::Response& res, const Store& store) {
    // Counts requests that bring a lock code at all, right or wrong, and does so before the
    // refusals, so refused requests are included.
    if (req.get_header_value("Cookie").find("indexlockcode=") != std::string::npos) ++m_stats.lockCodesSeen;
    const auto refuse = [&] {
        ++m_stats.storeRefused;
        res.status = 567;
        res.set_content("refused", "text/plain");
        return true;
    };
    if (m_options.refuseStore || req.get_header_value("Accept-Language").empty()) return refuse();
    // The home page is exempt because its handler is what sets demo_visit. A client has to load
    // "/" first and send the cookie back with its later requests.
    if (m_options.visitFirst && req.path != "/" && !HoldsCookie(req, "demo_visit", "1")) return refuse();
    if (&store != &m_stores.front()) return false; // the other stores have no rules of their own
    if (m_options.suspended) {
        sendPage(
            res,
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>该店铺暂停访问 | Demo Store"
            "</title></head><body><div class=\"suspend__main\"><p>该店铺暂停访问</p></div></body></html>");
        return true;
    }
    // The lock page goes out without an error status being set here, so a client has to recognise
    // it by its indexlock markup. The password is compared in decoded form, so a percent-encoded
    // cookie value matches too.
    if (!m_options.storePassword.isEmpty() &&
        !HoldsCookie(req, "indexlockcode", m_options.storePassword.toStdString())) {
        sendPage(
            res,
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Home | " + S(store.name) +
                "</title></head><body><div class=\"indexlock__main\"><div class=\"indexlock__title\">"
                "主页已加密，请输入密码</div><input id=\"indexlock__input\" type=\"password\" "
                "placeholder=\"请输入密码\"><div class=\"indexlock__error\" style=\"display:none\">密码错误"
                "</div><label class=\"indexlock__remember\"><input type=\"checkbox\" checked>记住7天</label>"
                "<button class=\"indexlock__submit\">确定</button></div></body></html>");
        return true;
    }
    return false;
}

// Expects the complete filtered list in shown and cuts the page out itself. The path is used for
// the pager links only and must be ready for an HTML attribute.
void DemoSite::sendStoreList(const httplib::Request& req, httplib::Response& res, const Store& store,
                             const std::string& path, const std::vector<const DemoAlbum*>& shown) {
    const std::string storeName = S(store.name);
    const int per = std::max(1, m_options.albumsPerPage);
    // Rounds up, so a part-filled page counts: 25 albums at 10 a page give (25 + 9) / 10 = 3. An
    // empty list still has one page, which keeps n below at 1 or more.
    const int pages = std::max(1, int((shown.size() + per - 1) / per));
    const int asked = PageParam(req);
    // Each page holds one made-up album and announces one page more than was asked for, so a
    // client that trusts the total never finishes. Page 5 shows album 9000005 and states 6 pages.
    // The albums in shown play no part here.
    if (m_options.endlessListPages && store.name == m_options.member) {
        const std::string id = std::to_string(9000000 + asked);
        return sendPage(res,
                        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Home | " + storeName +
                            "</title></head><body><div class=\"showindex__parent\"><div "
                            "class=\"showindex__children\"><a class=\"album__main\" title=\"Endless " +
                            id + "\" href=\"/albums/" + id +
                            "?uid=1\"><div class=\"album__imgwrap\"><div class=\"text_overflow "
                            "album__photonumber\">1</div></div><div class=\"text_overflow album__title\">"
                            "Endless " +
                            id + "</div></a></div></div>\n" + PaginationNav(path, 1, 1, asked + 1) +
                            "</body></html>");
    }
    using Past = DemoOptions::PastLastPage;
    const bool faults = m_faults.load();
    // The comparisons use the page as asked for, before it is limited to the last one; afterwards
    // a page past the end could no longer be told from the last page.
    if ((asked > pages && m_options.pastLastListPage == Past::NotFound) ||
        (faults && asked == m_options.missingListPage)) {
        res.status = 404;
        return sendPage(res, "<html><head><title>404</title></head><body><p>No such page.</p></body></html>");
    }
    // An empty page is an otherwise normal answer: the cards are left out, but the pager still
    // states its pages. That is how it differs from the 404 above.
    const bool empty = (asked > pages && m_options.pastLastListPage == Past::Empty) ||
                       (faults && asked == m_options.emptyListPage);
    // Without either special answer, a page past the end repeats the last one: asking for 9 of 3
    // gives n = 3, and the pager marks 3 as the active page.
    const int n = std::min(asked, pages);
    std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Home | " + storeName +
                       " | Demo Store</title></head><body><script>window[\"show-layout\"]=\"album\"</script>"
                       "<div class=\"showindex__parent\">\n";
    // Page 2 at 10 a page with 13 albums runs from 10 to 12. For an empty page the start is the
    // list's size, which the upper bound cannot exceed, so the loop ends at once.
    for (int i = empty ? int(shown.size()) : (n - 1) * per; i < std::min<int>(n * per, int(shown.size()));
         ++i) {
        const DemoAlbum& a = *shown[size_t(i)];
        // An album without a cover carries the inline placeholder in data-src, where others have
        // their address. A real cover is addressed by the album's id, not a photo's, and is served
        // by the "medium" branch of the picture route.
        const std::string cover = a.cover == DemoCover::None
                                      ? std::string(kPlaceholder)
                                      : photoBase() + "/" + storeName + "/" + S(a.id) + "/medium.jpg";
        html += "<div class=\"showindex__children\">\n  <a\n    class=\"album__main\"\n    title=\"" +
                Html(a.name) + "\"\n    href=\"/albums/" + S(a.id) +
                "?uid=1\"\n  >\n    <div class=\"album__imgwrap\">\n      <img alt=\"\" data-type=\"photo\" "
                "class=\"album__absolute album__img autocover\" data-src=\"" +
                cover + "\">\n      <div class=\"text_overflow album__photonumber\">" +
                std::to_string(a.listedCount) +
                "</div>\n    </div>\n    <div class=\"text_overflow album__title\">" + Html(a.name) +
                "</div>\n  </a>\n</div>";
    }
    html += "</div>\n";
    html += PaginationNav(path, n, pages, m_options.announcedListPages);
    html += "</body></html>";
    sendPage(res, html);
}

// Registers the handlers on m_server, which runs them on several threads at once; hence the locks
// around shared containers. The helper lambdas are captured by copy and so outlive this call, but
// they hold this, so the DemoSite must stay alive as long as the server can call them.
void DemoSite::storeRoutes() {
    httplib::Server& s = *m_server;

    auto notFound = [this](httplib::Response& res) {
        res.status = 404;
        sendPage(
            res,
            "<html><head><title>404</title></head><body><p>No such page in this store.</p></body></html>");
    };

    // The album list: all albums (/albums, and the home page) or a category's (/categories/N: every album
    // whose number leaves N when divided by 3), page by page; past the last page the last one again.
    auto list = [=, this](const httplib::Request& req, httplib::Response& res, int category) {
        latency();
        ++m_stats.listPages;
        const Store* store = storeOfHost(req);
        if (!store) return notFound(res);
        if (storeGate(req, res, *store)) return;
        // Holds pointers into the store's own albums, in their order. They are good for this
        // request only and would dangle if the album vector were reallocated meanwhile.
        std::vector<const DemoAlbum*> shown;
        for (size_t i = 0; i < store->albums.size(); ++i)
            if (category < 0 || int(i % 3) == category % 3) shown.push_back(&store->albums[i]);
        sendStoreList(req, res, *store, category < 0 ? "/albums" : "/categories/" + std::to_string(category),
                      shown);
    };
    // The cookie is set before list runs, since list writes the whole answer. An unknown host gets
    // no cookie and no visit counted, and list then answers it with 404.
    s.Get("/", [=, this](const httplib::Request& req, httplib::Response& res) {
        if (storeOfHost(req)) {
            ++m_stats.homeVisits;
            res.set_header("Set-Cookie", "demo_visit=1; Path=/");
        }
        list(req, res, -1);
    });
    s.Get("/albums", [list](const httplib::Request& req, httplib::Response& res) { list(req, res, -1); });
    s.Get(R"(/categories/(\d+))", [list](const httplib::Request& req, httplib::Response& res) {
        list(req, res, std::atoi(req.matches[1].str().c_str()));
    });
    // Search results: the albums whose name holds the words, in the list's cards and pages.
    s.Get("/search/album", [=, this](const httplib::Request& req, httplib::Response& res) {
        latency();
        ++m_stats.listPages;
        const Store* store = storeOfHost(req);
        if (!store) return notFound(res);
        if (storeGate(req, res, *store)) return;
        // A missing or blank q leaves no words, and every name contains the empty string, so such
        // a search lists all the store's albums.
        const QString words = QString::fromStdString(req.get_param_value("q")).trimmed();
        std::vector<const DemoAlbum*> shown;
        for (const DemoAlbum& a : store->albums)
            if (a.name.contains(words, Qt::CaseInsensitive)) shown.push_back(&a);
        // Percent encoding also makes the words fit for the pager's href: an "&" in them becomes
        // "%26" and cannot start a new parameter. "red bag" gives
        // "/search/album?uid=1&amp;q=red%20bag".
        const std::string query = QUrl::toPercentEncoding(words).toStdString();
        sendStoreList(req, res, *store, "/search/album?uid=1&amp;q=" + query, shown);
    });

    // One album, page by page; a protected one shows its lock until its cookie is there.
    s.Get(R"(/albums/(\d+))", [=, this](const httplib::Request& req, httplib::Response& res) {
        // Stands before latency() so that its scope includes the wait. It needs a name: an unnamed
        // temporary would be destroyed at the end of this line instead of at the end of the
        // handler.
        const InFlight inFlight(m_stats.albumPagesInFlight, m_stats.maxAlbumPagesInFlight);
        latency();
        ++m_stats.detailPages;
        Store* store = storeOfHost(req);
        const DemoAlbum* a = store ? album(store->albums, req.matches[1]) : nullptr;
        // An unknown album number is answered before the gate, so it gives 404 even in a locked or
        // suspended store. A removed album is still in the list and is told apart only after the
        // gate, with its own page.
        if (!a) return notFound(res);
        if (storeGate(req, res, *store)) return;
        const std::string storeName = S(store->name);
        if (a->removed) {
            res.status = 404;
            return sendPage(res,
                            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + storeName +
                                "</title></head><body><main class=\"notfound__main\"><p>该相册已不存在</p>"
                                "</main></body></html>");
        }
        std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + Html(a->name) +
                           " | " + storeName + "</title></head><body>\n";
        // This is the same pair that the unlock route sets after the right password. A locked
        // album's page ends after the form, so neither photos nor pager reach the client.
        const std::string unlock = "album_" + S(a->id) + "=ok";
        if (!a->password.isEmpty() && req.get_header_value("Cookie").find(unlock) == std::string::npos) {
            html += "<form class=\"indexlock__main\" method=\"post\" action=\"/albums/" + S(a->id) +
                    "/unlock\"><input id=\"indexlock__input\" type=\"password\" name=\"password\">"
                    "<button type=\"submit\">确定</button></form></body></html>";
            return sendPage(res, html);
        }
        const int per = std::max(1, m_options.photosPerPage);
        const int pages = std::max(1, int((a->photos.size() + per - 1) / per));
        const int n = std::min(PageParam(req), pages);
        html += "<div class=\"showalbumheader__main\"><h1><span data-name=\"" + Html(a->name) +
                "\" class=\"showalbumheader__gallerytitle\">" + Html(a->name) +
                "</span></h1>\n<div class=\"showalbumheader__gallerysubtitle htmlwrap__main\">" +
                S(a->description) + "<br />店铺链接：<a href=\"" + WrappedLink(altHost(), *a) +
                "\" target=\"_blank\">https://example.com/shop?id=" + S(a->id) +
                "&amp;from=demo</a></div></div>\n<div class=\"showalbum__parent showalbum__nor nor\">\n";
        // A busy page keeps its header and full pager and lacks only the photos. emptyAlbumPage is
        // compared with n, the limited page, so asking past the end also meets it when the last
        // page is the empty one.
        const bool busy = m_faults.load() && (a->busy || n == m_options.emptyAlbumPage);
        int shown = busy ? 0 : int(a->photos.size());
        // The first shortReads requests for an album show too few photos. With shortReads = 2,
        // shortTo = 5 and 12 photos on one page, two requests show 5 and the third shows 12. Every
        // page of the album adds to the same count. The minimum keeps a busy page at 0.
        if (a->shortReads > 0) {
            std::lock_guard guard(m_readsLock);
            if (m_albumReads[a->id]++ < a->shortReads) shown = std::min(shown, a->shortTo);
        }
        // Here shown limits positions in the whole album, not on the page: with shortTo = 5 and 10
        // photos a page, page 2 starts at 10 and stays empty.
        for (int j = (n - 1) * per; j < std::min<int>(n * per, shown); ++j) {
            const DemoPhoto& p = a->photos[size_t(j)];
            QString alt = p.title.isEmpty() ? p.description : p.title;
            if (!alt.isEmpty() && j % 2 == 0) alt += QStringLiteral(".jpg"); // the uploaded file's name
            const std::string at = photoBase() + "/" + storeName + "/" + S(p.id) + "/";
            const std::string type = p.video ? "video" : "photo";
            // A video's wrapper names its uploaded file and the transcoded copies there are.
            const std::string video = p.video
                                          ? "\" data-path=\"/" + storeName + "/" + S(p.id) + S(p.videoExt) +
                                                "\" data-videoformats=\"" + S(p.videoFormats)
                                          : "";
            // The video text starts with the quote that closes data-type and leaves
            // data-videoformats open for the quote after it; both ends have to change together.
            // The src is only the placeholder: the addresses are in data-src, the big picture, and
            // data-origin-src, the original or a video's cover.
            html += "<div class=\"showalbum__children image__main\" data-id=\"" + S(p.id) +
                    "\">\n  <div class=\"image__imagewrap\" data-type=\"" + type + video +
                    "\">\n    <img alt=\"" + Html(alt) + "\" data-origin-src=\"" + at +
                    (p.video ? "cover.jpg" : OriginalName(p) + Extension(p)) + "\" data-src=\"" + at + "big" +
                    (p.video ? ".jpg" : Extension(p)) + "\" class=\"autocover image__img\" src=\"" +
                    kPlaceholder + "\">\n  </div>\n</div>\n";
        }
        // The strip is bounded by all the album's photos, not by shown, so the videos of a busy or
        // short page appear here even when the list above lacks them. The "v" keeps these data-ids
        // different from those in the list.
        html += "</div>\n<div class=\"viewer__main\">\n";
        // The viewer strip shows every video of the page once more, without its path.
        for (int j = (n - 1) * per; j < std::min<int>(n * per, int(a->photos.size())); ++j)
            if (a->photos[size_t(j)].video)
                html += "<div class=\"viewer__thumbnail image__main showalbum__children\" data-id=\"v" +
                        S(a->photos[size_t(j)].id) + "\" data-type=\"video\"><img src=\"" + kPlaceholder +
                        "\"></div>\n";
        html += "</div>" + PaginationNav("/albums/" + S(a->id) + "?uid=1", n, pages) + "</body></html>";
        sendPage(res, html);
    });
    s.Post(R"(/albums/(\d+)/unlock)", [=, this](const httplib::Request& req, httplib::Response& res) {
        Store* store = storeOfHost(req);
        const DemoAlbum* a = store ? album(store->albums, req.matches[1]) : nullptr;
        if (!a) return notFound(res);
        if (req.get_param_value("password") != S(a->password)) {
            res.status = 403;
            return sendPage(res, "<html><body><p>密码错误 / wrong password</p></body></html>");
        }
        // The redirect leads back to the album page, which finds this cookie and shows the photos.
        // A client that drops the cookie on the way gets the lock form again.
        res.set_header("Set-Cookie", "album_" + S(a->id) + "=ok; Path=/");
        res.set_redirect("/albums/" + S(a->id) + "?uid=1");
    });

    // Videos on the video host, which asks for no Referer: the uploaded file, and the transcoded copies an
    // item announces.
    const auto video = [=, this](const httplib::Request& req, httplib::Response& res,
                                 const std::string& store, const std::string& size, const std::string& id,
                                 const std::string& ext) {
        Store* in = storeNamed(QString::fromStdString(store));
        if (!in || HostName(req) != "video.localhost") return notFound(res);
        latency();
        // An item's number contains its album's: 12003 / 1000 = 12. The full id is then looked up
        // among that album's photos, and a still picture's id is not accepted here.
        const DemoAlbum* a = album(in->albums, std::to_string(std::stoll(id) / 1000));
        const DemoPhoto* photo = nullptr;
        if (a)
            for (const DemoPhoto& p : a->photos)
                if (S(p.id) == id && p.video) photo = &p;
        // An empty size means the uploaded file, whose extension must be the item's own. A size
        // such as "720p" needs ".mp4" and "v720p" among the item's formats, so a copy the album
        // page does not announce gives 404.
        const bool there =
            photo && !photo->missing &&
            (size.empty()
                 ? ext == S(photo->videoExt)
                 : ext == ".mp4" && photo->videoFormats.contains(QString::fromStdString("v" + size)));
        if (!there) return notFound(res);
        ++m_stats.videos;
        // The literal is split because "f" is a hex digit and would otherwise be read as part of
        // "\x18". The length is given because the text starts with zero bytes, which would end it
        // at once: 4 + 8 = 12.
        QByteArray bytes("\0\0\0\x18"
                         "ftypmp42",
                         12);
        // The first 12 bytes of the picture give way to the header above, so the video has the
        // picture's size. The rest serves as filler.
        bytes += PictureBytes(m_options.seed, std::stoull(id) * 4 + 1, sizeOf("big"), false).mid(12);
        res.set_content(bytes.toStdString(), ext == ".mov" ? "video/quicktime" : "video/mp4");
    };
    s.Get(R"(/(1080p|720p|480p)/([^/]+)/(\d+)\.mp4)",
          [=](const httplib::Request& req, httplib::Response& res) {
              video(req, res, req.matches[2], req.matches[1], req.matches[3], ".mp4");
          });
    s.Get(R"(/([^/]+)/(\d+)\.(mp4|mov))", [=](const httplib::Request& req, httplib::Response& res) {
        video(req, res, req.matches[1], "", req.matches[2], "." + req.matches[3].str());
    });

    // Pictures and covers on the photo host.
    s.Get(R"(/([^/]+)/(\d+)/(\w+)\.(jpg|jpeg|png|gif|webp))", [=, this](const httplib::Request& req,
                                                                        httplib::Response& res) {
        Store* store = storeNamed(QString::fromStdString(req.matches[1]));
        if (HostName(req) != "photo.localhost" || !store) return notFound(res);
        const std::string id = req.matches[2], kind = req.matches[3];
        // The page that shows a picture may be on either store domain, and reached through a TLS front.
        std::string referer = req.get_header_value("Referer");
        if (referer.rfind("https://", 0) == 0) referer.erase(4, 1);
        // The closing slash ends the prefix at the host, so a longer host or port that merely
        // begins alike does not pass as this store.
        const std::string onSecond = secondStoreBaseOf(store->name) + "/";
        const std::string fromStore =
            referer.rfind(onSecond, 0) == 0 ? onSecond : storeBaseOf(store->name) + "/";
        // For a cover the id is an album's, so it is looked up as it stands, without the division
        // by 1000. An unknown album gives 404 and a wrong Referer 567. Covers return before the
        // picture counters and the order list below.
        if (kind == "medium") { // a cover: any page of the store may show it
            latency();
            ++m_stats.covers;
            const bool there = album(store->albums, id);
            if (!there || referer.rfind(fromStore, 0) != 0) {
                res.status = there ? 567 : 404;
                return res.set_content("refused", "text/plain");
            }
            const QByteArray bytes = PictureBytes(m_options.seed, std::stoull(id), 4096, false);
            return res.set_content(bytes.toStdString(), "image/jpeg");
        }
        const InFlight inFlight(m_stats.picturesInFlight, m_stats.maxPicturesInFlight);
        latency();
        ++m_stats.pictures;
        {
            // Handlers on other threads append to the same list. The path is recorded before the
            // checks, so requests that are then refused are in it too.
            std::lock_guard guard(m_stats.orderLock);
            m_stats.pictureOrder.push_back(req.path);
        }
        const DemoAlbum* a = album(store->albums, std::to_string(std::stoll(id) / 1000));
        const DemoPhoto* photo = nullptr;
        if (a)
            for (const DemoPhoto& p : a->photos)
                if (S(p.id) == id) photo = &p;
        // A photo is known under "big", "cover" and its original name. With originalMissing only
        // the original gives 404, while "big" still works. The extension must be the one the album
        // page shows, except for a video, whose pictures are not checked for it.
        if (!photo || photo->missing || (kind != "big" && kind != "cover" && kind != OriginalName(*photo)) ||
            (photo->originalMissing && kind == OriginalName(*photo)) ||
            (!photo->video && "." + req.matches[4].str() != Extension(*photo))) {
            ++m_stats.refused;
            return notFound(res);
        }
        // Comes before the Referer check, so a failing picture answers 503 whatever page it was
        // asked from. Once m_faults is off, the same request goes through.
        if (photo->failing && m_faults.load()) {
            res.status = 503;
            res.set_header("Retry-After", "1");
            return res.set_content("busy", "text/plain");
        }
        // Stricter than for covers: the page must be that of the photo's own album, so photo 12003
        // needs a Referer starting with the store's "albums/12". A query after it, such as
        // "?uid=1", does no harm.
        if (referer.rfind(fromStore + "albums/" + S(a->id), 0) != 0) {
            ++m_stats.refused;
            res.status = 567;
            return res.set_content("refused: no album page as Referer", "text/plain");
        }
        // These answers set no error status, so a client notices them only by the content type or
        // the body. The empty one even claims to be a JPEG.
        if (photo->wrongBody != DemoPhoto::WrongBody::None && m_faults.load()) {
            if (photo->wrongBody == DemoPhoto::WrongBody::Empty) return res.set_content("", "image/jpeg");
            if (photo->wrongBody == DemoPhoto::WrongBody::NoSuchKey)
                return res.set_content(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>NoSuchKey</Code>"
                    "<Message>The specified key does not exist.</Message></Error>",
                    "application/xml");
            return res.set_content("<html><head><title>Access denied</title></head><body><p>Access denied: "
                                   "too many requests from your address.</p></body></html>",
                                   "text/html; charset=utf-8");
        }
        const bool original = kind != "big";
        // The two sizes of a photo get different keys and so different contents: id 1001 gives
        // 4006 for big and 4007 for the original. A video's cover is not "big" and therefore takes
        // the original's key and size.
        const uint64_t key = std::stoull(id) * 4 + (original ? 3 : 2);
        const auto bytes = picture(key, sizeOf(original ? "original" : "big"), photo->png);
        // The server calls the provider after this handler has returned, so the lambda keeps its
        // own copy of bytes; a reference would dangle. Offset and length name the piece wanted,
        // which need not start at 0 when a client asks for a range.
        res.set_content_provider(bytes->size(), photo->png ? "image/png" : "image/jpeg",
                                 [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                                     sink.write(bytes->data() + offset, length);
                                     return true;
                                 });
    });
}
