// The demo member on the classic pages: album lists, album and detail pages with the password form, original
// pages, pictures that need a Referer, covers.
#include "DemoSite.h"
#include "DemoText.h"

#include <httplib.h>

// Registers the classic handlers on m_server, so the server must exist first; start() creates it
// before routes() calls this. The small helper lambdas are copied into each handler because they
// are locals of this method, while the handlers run later on the server's worker threads. Those
// threads read the albums without a lock, so albums may only change between requests.
void DemoSite::classicRoutes() {
    httplib::Server& s = *m_server;
    const std::string member = S(m_options.member);
    auto delay = [this] { latency(); };
    auto page = [this](httplib::Response& res, std::string html) { sendPage(res, std::move(html)); };
    auto findAlbum = [this](const std::string& id) { return album(id); };
    auto notFound = [this](httplib::Response& res) { sendNotFound(res); };

    // Member album list, page n.
    s.Get(R"(/photos/([^/]+)/albums/page(\d+)/)", [=, this](const httplib::Request& req,
                                                            httplib::Response& res) {
        delay();
        // Counted before the member is checked, so a request for an unknown member's list adds to
        // listPages too.
        ++m_stats.listPages;
        if (req.matches[1] != member) return notFound(res);
        const int n = std::stoi(req.matches[2]);
        const int per = std::max(1, m_options.albumsPerPage);
        // Rounds up: 6 albums at 4 a page give (6 + 4 - 1) / 4 = 2 pages. An empty list still has
        // one page.
        const int pages = std::max(1, int((albums().size() + per - 1) / per));
        std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + member +
                           "的相册 - 又拍网</title></head><body><div class=\"head\">" + member +
                           "</div><ul class=\"albums\">\n";
        // Page 2 of 6 albums at 4 a page runs from index 4 up to min(8, 6) = 6, so it shows albums
        // 4 and 5. A page past the last shows an empty list, still with the end marker.
        for (int i = (n - 1) * per; i < std::min<int>(n * per, int(albums().size())); ++i) {
            const DemoAlbum& a = albums()[size_t(i)];
            // A password wins over the cover kind: a protected album gets the default picture even
            // when its cover is NotAPicture.
            const std::string cover = !a.password.isEmpty() ? pageBase() + "/img/default_set_photo.gif"
                                      : a.cover == DemoCover::NotAPicture
                                          ? pageBase() + "/cover/" + member + "/" + S(a.id) + ".txt.jpg"
                                          : pageBase() + "/cover/" + member + "/" + S(a.id) + ".jpg";
            // With DemoCover::None the tag has no address at all, whatever was chosen above.
            // Otherwise src is the blank placeholder and the real cover stands only in src_data,
            // so a reader that takes src gets the wrong picture.
            const std::string img = a.cover == DemoCover::None
                                        ? "<img alt=\"" + Html(a.name) + "\" />"
                                        : "<img src=\"" + pageBase() + "/img/blank.gif\" src_data=\"" +
                                              cover + "\" alt=\"" + Html(a.name) + "\" />";
            html += m_options.upperSetCase ? "<li class=\"SetCase clearfix\">" : "<li class=\"set-case\">";
            html += "<a href=\"/photos/" + member + "/albums/" + S(a.id) + "/\" title=\"" + Html(a.name) +
                    "\">" + img + "</a><p><b>" + std::to_string(a.listedCount) + "</b>张</p></li>\n";
        }
        html += "</ul><div class=\"pages\">";
        // Both forms carry the class "nextprev", so only the missing link tells the last page from
        // the others. The link is relative: "../page2/" seen from ".../albums/page1/" leads to
        // ".../albums/page2/".
        if (n >= pages)
            html += "<span class=\"nextprev\">下一页</span>"; // the last page's marker
        else
            html += "<a class=\"nextprev\" href=\"../page" + std::to_string(n + 1) + "/\">下一页</a>";
        html += "</div><div id=\"footer\">demo site</div></body></html>";
        page(res, html);
    });

    // One album's own page.
    s.Get(R"(/photos/([^/]+)/albums/(\d+)/)", [=, this](const httplib::Request& req, httplib::Response& res) {
        delay();
        ++m_stats.albumPages;
        // Looks in the member's own store only, so albums of the other stores answer 404 on the
        // classic pages.
        const DemoAlbum* a = findAlbum(req.matches[2]);
        if (req.matches[1] != member || !a) return notFound(res);
        page(res, "<html><head><title>" + Html(a->name) + " - 又拍网_" + member +
                      "的相册</title></head><body><h1>"
                      "<span class=\"albumOwner\">" +
                      Html(a->name) + "</span> <span>(" + std::to_string(a->listedCount) +
                      "张)</span></h1><div id=\"footer\">demo site</div></body></html>");
    });

    // Album detail pages; a protected album shows its password form until its cookie is there.
    s.Get(R"(/photos/([^/]+)/albums/(\d+)/page(\d+)/)", [=, this](const httplib::Request& req,
                                                                  httplib::Response& res) {
        delay();
        ++m_stats.detailPages;
        const DemoAlbum* a = findAlbum(req.matches[2]);
        if (req.matches[1] != member || !a) return notFound(res);
        const int n = std::stoi(req.matches[3]);
        std::string html = "<html><head><title>" + Html(a->name) + "</title></head><body>\n";
        // The cookie carries the album's id, so unlocking one album opens no other. The unlock
        // handler below must write exactly this text.
        const std::string unlock = "album_" + S(a->id) + "=ok";
        // The form goes out as an ordinary page, without an error status, so a client has to
        // recognise it by its content. Its action "../unlock" resolves from
        // ".../albums/3002/page1/" to ".../albums/3002/unlock".
        if (!a->password.isEmpty() && req.get_header_value("Cookie").find(unlock) == std::string::npos) {
            html +=
                "<div class=\"album_password\">访问密码</div><form method=\"post\" action=\"../unlock\">"
                "<input type=\"password\" name=\"password\" /><input type=\"submit\" value=\"确定\" /></form>"
                "<div id=\"footer\">demo site</div></body></html>";
            return page(res, html);
        }
        // Only the first page has the description. It is written without Html(), so the <br />
        // that makeAlbum() puts into it stays a line break in the page.
        if (n == 1) html += "<div class=\"adescription\">  " + S(a->description) + "  </div>\n";
        const int per = std::max(1, m_options.photosPerPage);
        // With 12 photos at 10 a page, page 2 shows indexes 10 and 11, and page 3 is a normal page
        // without photos.
        for (int j = (n - 1) * per; j < std::min<int>(n * per, int(a->photos.size())); ++j) {
            const DemoPhoto& p = a->photos[size_t(j)];
            // The titles and descriptions travel in the script entries, keyed by photo id; the
            // image beside each one names only the small picture.
            html += "<script>photos['" + S(p.id) + "'] = {id:'" + S(p.id) + "',title:'" + Html(p.title) +
                    "',description:'" + Html(p.description) + "'};</script><div class=\"photo\"><img src=\"" +
                    pageBase() + "/pic/" + member + "/" + S(a->id) + "/" + S(p.id) +
                    "/small.jpg\" /></div>\n";
        }
        html += "<div id=\"footer\">demo site</div></body></html>";
        page(res, html);
    });

    // One handler for GET and POST. A right password sets the cookie the detail pages look for and
    // redirects to the album's first page; a wrong one gets 403 and no cookie.
    auto unlock = [=, this](const httplib::Request& req, httplib::Response& res) {
        const DemoAlbum* a = findAlbum(req.matches[2]);
        if (req.matches[1] != member || !a) return notFound(res);
        if (req.get_param_value("password") != S(a->password)) {
            res.status = 403;
            return page(
                res, "<html><body><p>密码错误 / wrong password</p><div id=\"footer\"></div></body></html>");
        }
        res.set_header("Set-Cookie", "album_" + S(a->id) + "=ok; Path=/");
        res.set_redirect("/photos/" + member + "/albums/" + S(a->id) + "/page1/?style=detail");
    };
    s.Get(R"(/photos/([^/]+)/albums/(\d+)/unlock)", unlock);
    s.Post(R"(/photos/([^/]+)/albums/(\d+)/unlock)", unlock);

    // Original-picture page of one photo.
    s.Get(R"(/photos/([^/]+)/(\d+)/zoom/original/)", [=, this](const httplib::Request& req,
                                                               httplib::Response& res) {
        // Raises the recorded maximum without a lock. A failed exchange reloads seen, so the loop
        // ends once another thread has stored a number at least as high: with now = 3 and a stored
        // 4 there is nothing left to do.
        const int now = ++m_stats.originalsInFlight;
        int seen = m_stats.maxOriginalsInFlight.load();
        while (now > seen && !m_stats.maxOriginalsInFlight.compare_exchange_weak(seen, now)) {
        }
        // The wait lies between the increment and the decrement, so requests that overlap during
        // it are counted together. Work after the decrement is not part of the count.
        delay();
        --m_stats.originalsInFlight;
        ++m_stats.originalPages;
        const std::string pid = req.matches[2];
        // makeAlbum() numbers photos as album id * 1000 + index, so 3002007 / 1000 = 3002 finds
        // the album. A test that gives albums or photos other ids must keep this relation, or the
        // page answers 404.
        const DemoAlbum* a = findAlbum(std::to_string(std::stoll(pid) / 1000));
        const DemoPhoto* photo = nullptr;
        if (a)
            for (const DemoPhoto& p : a->photos)
                if (S(p.id) == pid) photo = &p;
        if (req.matches[1] != member || !photo) return notFound(res);
        // The presence of the cookie is enough, its value is not compared. The login handler in
        // DemoSite.cpp sets it.
        const bool loggedIn = req.get_header_value("Cookie").find("demo_session=") != std::string::npos;
        // A hidden original stays hidden after a login too. The notice is a normal page without a
        // picture, not an error status.
        if (photo->originalHidden || (m_options.originalsNeedLogin && !loggedIn))
            return page(
                res,
                "<html><body><p>无法查看该照片的原图，请登录</p><div id=\"footer\"></div></body></html>");
        page(res, "<html><head><title>original</title></head><body><div class=\"original\"><img src=\"" +
                      pageBase() + "/pic/" + member + "/" + S(a->id) + "/" + pid +
                      "/original.jpg\" /></div><div id=\"footer\">demo site</div></body></html>");
    });

    // Pictures, only for a request that says where it comes from.
    s.Get(R"(/pic/([^/]+)/(\d+)/(\d+)/(small|big|original)\.jpg)",
          [=, this](const httplib::Request& req, httplib::Response& res) {
              // The same lock-free maximum as for the originals. The branches below have no early
              // return, so the decrement at the end is always reached; sending the body comes
              // after it and is not counted.
              const int now = ++m_stats.picturesInFlight;
              int seen = m_stats.maxPicturesInFlight.load();
              while (now > seen && !m_stats.maxPicturesInFlight.compare_exchange_weak(seen, now)) {
              }
              {
                  // Logged before the wait, so the order is that of arrival and not of completion.
                  // Refused and failing requests are in it too.
                  std::lock_guard guard(m_stats.orderLock);
                  m_stats.pictureOrder.push_back(req.path);
              }
              delay();
              ++m_stats.pictures;
              const DemoAlbum* a = findAlbum(req.matches[2]);
              bool png = false, found = false, failing = false;
              if (a)
                  for (const DemoPhoto& p : a->photos)
                      if (S(p.id) == req.matches[3].str()) {
                          png = p.png;
                          // Read at each request, so setFaults(false) heals the picture for the
                          // next one.
                          failing = p.failing && m_faults.load();
                          found = true;
                      }
              // Checked before the Referer: a failing picture answers 503 even to a request
              // without one.
              if (failing) {
                  res.status = 503;
                  res.set_header("Retry-After", "1"); // a busy picture: worth one more asking, soon
                  res.set_content("busy", "text/plain");
              } else if (!found || !req.has_header("Referer")) {
                  ++m_stats.refused;
                  // A known photo asked for without a Referer gets 403, an unknown one 404 with or
                  // without it. Both count as refused.
                  res.status = found ? 403 : 404;
                  res.set_content("refused", "text/plain");
              } else {
                  const std::string kind = req.matches[4];
                  // Gives each size of a photo its own cache key. Photo 3002007 has 12008029 for
                  // small, 12008030 for big and 12008031 for original, and the next photo starts
                  // at 12008032.
                  const uint64_t key = std::stoull(req.matches[3]) * 4 + (kind == "small" ? 1
                                                                          : kind == "big" ? 2
                                                                                          : 3);
                  const auto bytes = picture(key, sizeOf(kind), png);
                  // The body is sent after this handler has returned, so the lambda holds a share
                  // of the bytes. No copy is made per request.
                  res.set_content_provider(bytes->size(), png ? "image/png" : "image/jpeg",
                                           [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                                               sink.write(bytes->data() + offset, length);
                                               return true;
                                           });
              }
              --m_stats.picturesInFlight;
          });

    // Serves text under an image type, so a client learns only from the bytes that this is no
    // picture.
    s.Get(R"(/cover/([^/]+)/(\d+)\.txt\.jpg)", [=, this](const httplib::Request&, httplib::Response& res) {
        ++m_stats.covers;
        res.set_content("this is not a picture", "image/jpeg");
    });
    s.Get(R"(/cover/([^/]+)/(\d+)\.jpg)", [=, this](const httplib::Request& req, httplib::Response& res) {
        delay();
        ++m_stats.covers;
        // The album id is the picture key, so an album keeps its cover from run to run with the
        // same seed. It is made anew at each request and does not go through the cache.
        const QByteArray bytes = PictureBytes(m_options.seed, std::stoull(req.matches[2]), 4096, false);
        res.set_content(bytes.toStdString(), "image/jpeg");
    });
    s.Get("/img/default_set_photo.gif", [](const httplib::Request&, httplib::Response& res) {
        // The length is given because the bytes contain zeros; without it the string would end at
        // the first one.
        res.set_content(std::string("GIF89a\x01\0\x01\0\0\0\0;", 14), "image/gif");
    });
    s.Get("/img/blank.gif", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string("GIF89a\x01\0\x01\0\0\0\0;", 14), "image/gif");
    });
}
