// The configuration service client against pages on 127.0.0.1: the generator's pages and hand-made ones.
#include "service/ServiceClient.h"

#include "DemoSite.h"
#include "ServicePages.h"
#include "TestServers.h"
#include "base/Config.h"
#include "service/ServiceMarkers.h"
#include "site/ClassifyAddress.h"
#include "text/HiddenText.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <chrono>

namespace {

QString M(ServiceMarker m) {
    return MarkerText(m);
}

QString Enciphered(const QString& text) {
    return EncipherText(text);
}

QString Answer(const QString& fields, const QString& sites, const QString& status = "ok") {
    return Enciphered(M(ServiceMarker::SitesStart) + sites + M(ServiceMarker::SitesEnd) +
                      M(ServiceMarker::StatusStart) + status + M(ServiceMarker::StatusEnd) +
                      M(ServiceMarker::FieldsStart) + fields + M(ServiceMarker::FieldsEnd)) +
           "O trailing text";
}

TEST(ServiceClient, MarkersUnscramble) {
    EXPECT_EQ(M(ServiceMarker::FieldsStart), "[nv-fields]");
    EXPECT_EQ(M(ServiceMarker::CandidateSeparator), "[nv-next]");
    EXPECT_EQ(M(ServiceMarker::EditionPlaceholder), "{EDITION}");
    EXPECT_EQ(ServiceClient::EditionName(), "Norvale_7");
}

TEST(ServiceClient, CandidateAddresses) {
    struct Case {
        QString candidate, requested;
    } cases[] = {
        {"http://h/list.htm", "http://h/list.php?f=T&t=0.5&s=7"},
        {"http://h/list.htm?x=1", "http://h/list.php?x=1&f=T&t=0.5&s=7"},
        {"http://h/list.asp", "http://h/list.asp?f=T&t=0.5&s=7"},
        {"http://h/{EDITION}/a.htm", "http://h/Norvale_7/a.php?f=T&t=0.5&s=7"},
        {"?only", "?only?f=T&t=0.5&s=7"}, // a "?" at the very start does not count
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServiceClient::CandidateRequestAddress(c.candidate, "Norvale_7", "0.5"), c.requested)
            << c.candidate.toStdString();
}

TEST(ServiceClient, VersionComparisonIsOrdinal) {
    struct Case {
        QString field;
        bool newer;
    } cases[] = {{"14.09.25.01", false},      {"14.10.01.01", true},  {"9.0", true},
                 {"14.09.25.01#beta", false}, {"14.09.25.00", false}, {"14.09.25.01.1", true}};
    for (const Case& c : cases)
        EXPECT_EQ(ServiceClient::IsNewerVersion(c.field), c.newer) << c.field.toStdString();
}

// The pages norvale-service-pages writes, served by a static server (the demo site's /service/ folder).
TEST(ServiceClient, GeneratedPagesDriveTheClient) {
    QTemporaryDir folder;
    DemoOptions o;
    o.serviceFolder = folder.path();
    DemoSite site(o);
    ASSERT_GT(site.start(), 0);
    QStringList names = BuiltInSiteNames();
    names[7] = QString::fromUtf16(u"又拍相册");
    const ServicePagesResult pages =
        WriteServicePages(folder.path(), QString::fromStdString(site.base()) + "/service/", "14.10.01.01",
                          "https://example.org/get", names);
    ASSERT_TRUE(pages.ok) << pages.error.toStdString();
    EXPECT_EQ(pages.serviceUrl, QString::fromStdString(site.base()) + "/service/norvale-service.txt");

    ServiceClient client({QString("http://127.0.0.1:%1/down").arg(ClosedLoopbackPort()), pages.serviceUrl});
    QStringList sites;
    ASSERT_TRUE(client.fetch(ServiceClient::EditionName(), sites));
    EXPECT_EQ(sites, names);
    EXPECT_EQ(client.field(0), "14.10.01.01");
    EXPECT_EQ(client.field(1), "https://example.org/get");
    EXPECT_EQ(client.answerFields.size(), 7);
    EXPECT_EQ(client.ServiceInfoText(), "\tSrv Info:2_1"); // the first address failed

    EXPECT_FALSE(WriteServicePages(folder.path(), "http://x/", "1|2", "http://u", names).ok);
    EXPECT_FALSE(WriteServicePages(folder.path(), "http://x/", "1", "http://u", {"only one"}).ok);
}

// Hand-made pages for the rules the generator never exercises.
TEST(ServiceClient, SectionRules) {
    HttpTestServer s;
    std::map<std::string, std::string> pages;
    s.server.Get(R"(/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
        const auto it = pages.find(req.matches[1]);
        if (it == pages.end()) {
            res.status = 404;
            return;
        }
        res.set_content(it->second, "text/plain; charset=utf-8");
    });
    s.start();
    const QString base = QString::fromStdString(s.base());
    auto put = [&](const char* path, const QString& text) { pages[path] = text.toStdString(); };
    // The directory holds the listing itself; the first candidate answers 8 fields, the second 7.
    const QString sep = M(ServiceMarker::CandidateSeparator);
    put("dir", M(ServiceMarker::DirectoryStart) + M(ServiceMarker::CandidatesStart) +
                   Enciphered(base + "/a1.htm" + sep + base + "/{EDITION}.htm" + sep + "ignored") +
                   M(ServiceMarker::CandidatesEnd) + M(ServiceMarker::DirectoryEnd));
    put("a1.php", Answer("1|2|3|4|5|6|7|", "A|B"));
    put("Norvale_7.php", Answer("14.09.25.01|http://u\\\n/x|3|4|5|6|7", "A|B|C"));
    ServiceClient client({base + "/dir"});
    QStringList sites;
    ASSERT_TRUE(client.fetch(ServiceClient::EditionName(), sites));
    EXPECT_EQ(client.candidateIndex, 2);
    EXPECT_EQ(sites, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(client.field(1), "http://u\n/x"); // backslash LF became LF

    // A site section without "|": a complete answer with an empty list.
    put("Norvale_7.php", Answer("1|2|3|4|5|6|7", "Alone"));
    ServiceClient lone({base + "/dir"});
    EXPECT_TRUE(lone.fetch(ServiceClient::EditionName(), sites));
    EXPECT_TRUE(sites.isEmpty());

    // A candidate section without any separator: no candidate is tried.
    put("dir", M(ServiceMarker::DirectoryStart) + M(ServiceMarker::CandidatesStart) +
                   Enciphered(base + "/{EDITION}.htm") + M(ServiceMarker::CandidatesEnd) +
                   M(ServiceMarker::DirectoryEnd));
    ServiceClient none({base + "/dir"});
    EXPECT_FALSE(none.fetch(ServiceClient::EditionName(), sites));
    EXPECT_EQ(none.candidateIndex, 0);

    // No address at all: nothing is asked.
    ServiceClient nobody({});
    EXPECT_FALSE(nobody.fetch(ServiceClient::EditionName(), sites));
    EXPECT_EQ(nobody.serviceIndex, 0);
}

// A service that trickles its page (a byte every few seconds) never holds the window back: the start-up
// request ends at its deadline. A page far larger than any answer is no answer, and a listing of endless
// candidates is asked only as far as its first few.
TEST(ServiceClient, ASlowOrHugeServiceIsGivenUpInTime) {
    RawServer trickle([](RawConnection& c) {
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n[");
        while (c.pause(1000) && c.send("x")) {
        }
    });
    ServiceClient slow({QString::fromStdString(trickle.base()) + "/dir"});
    slow.setTimeLimit(1500);
    QStringList sites;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(slow.fetch(ServiceClient::EditionName(), sites));
    // Without the deadline the page would take more than a day: well under that is the point, not the speed.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));

    HttpTestServer s;
    std::atomic<int> candidatesAsked{0};
    const QString sep = M(ServiceMarker::CandidateSeparator);
    s.server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string((ServiceClient::kMaxPageKb + 1) * 1024, 'x'), "text/plain");
    });
    s.server.Get(R"(/missing\d+\.php)", [&](const httplib::Request&, httplib::Response& res) {
        ++candidatesAsked;
        res.status = 404;
    });
    std::string listing;
    s.server.Get("/dir", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(listing, "text/plain; charset=utf-8");
    });
    s.start();
    const QString base = QString::fromStdString(s.base());
    QString candidates;
    for (int i = 0; i < 100; ++i)
        candidates += base + QString("/missing%1.htm").arg(i) + sep;
    listing = (M(ServiceMarker::DirectoryStart) + M(ServiceMarker::CandidatesStart) + Enciphered(candidates) +
               M(ServiceMarker::CandidatesEnd) + M(ServiceMarker::DirectoryEnd))
                  .toStdString();
    ServiceClient many({base + "/dir"});
    EXPECT_FALSE(many.fetch(ServiceClient::EditionName(), sites));
    EXPECT_EQ(candidatesAsked.load(), ServiceClient::kMaxCandidates);

    ServiceClient huge({base + "/huge"});
    EXPECT_FALSE(huge.fetch(ServiceClient::EditionName(), sites));
    EXPECT_EQ(huge.serviceIndex, 1);
}

} // namespace
