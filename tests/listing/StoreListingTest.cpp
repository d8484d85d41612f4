// Listing a store of today's site against the demo site: a locked store and its password, a suspended
// store, a front that refuses plain clients, the search results and the second host's path form.
#include "listing/ListJob.h"

#include "SiteFixture.h"
#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "listing/StoreAlbumList.h"
#include "net/CookieStore.h"
#include "net/HttpFetch.h"
#include "site/SitePages.h"

#include <functional>
#include <thread>

namespace {

class StoreListing : public SiteFixture {
protected:
    std::function<void(DemoSite&)> shaper;
    void shape(DemoSite& s) override {
        if (shaper) shaper(s);
    }
    static DemoOptions Options() {
        DemoOptions o;
        o.layout = DemoLayout::Store;
        o.albums = 5;
        o.albumsPerPage = 2;
        o.lockedAlbum = -1;
        return o;
    }
    void begin(const DemoOptions& o) { startSite(o); }
    QString store(const std::string& path = "/albums") const {
        return QString::fromStdString(site->storeBase() + path);
    }
    QStringList names() const {
        QStringList out;
        for (const AlbumRecord& r : listing.albums)
            out << r.name;
        return out;
    }
    QStringList allNames() const {
        QStringList out;
        for (const DemoAlbum& a : site->albums())
            out << a.name;
        return out;
    }
    QList<Cookie> lockCookies() const {
        QList<Cookie> out;
        for (const Cookie& c : CookieStore::Shared().list())
            if (c.name == "indexlockcode") out << c;
        return out;
    }
};

const QString kPrompt = QString::fromUtf16(u"此主页已加密，请输入密码");
const QString kWrong = QString::fromUtf16(u"密码错误");

TEST_F(StoreListing, ALockedStoreAsksUntilThePasswordOpensIt) {
    DemoOptions o = Options();
    o.storePassword = QString::fromUtf16(u"开门 1;2");
    begin(o);
    events->passwords = {"wrong", o.storePassword};
    list(store());
    EXPECT_EQ(names(), allNames());
    using Question = std::pair<QString, QString>;
    EXPECT_EQ(events->passwordQuestions, (QList<Question>{{kPrompt, ""}, {kPrompt, kWrong}}));
    EXPECT_TRUE(events->notices.isEmpty());
    // The cookie is kept for the store's host, so the next listing asks nothing.
    ASSERT_EQ(lockCookies().size(), 1);
    EXPECT_EQ(lockCookies()[0].domain, "demo.x.localhost");
    events->passwordQuestions.clear();
    list(store());
    EXPECT_EQ(names(), allNames());
    EXPECT_TRUE(events->passwordQuestions.isEmpty());
}

// Cancel, at once or after a wrong password: nothing listed, the reason said, no general notice, and no
// refused password kept.
TEST_F(StoreListing, ALockedStoreLeftLockedSaysSo) {
    DemoOptions o = Options();
    o.storePassword = "1234";
    begin(o);
    for (const QStringList& answers : {QStringList{}, QStringList{"12345"}}) {
        events->passwords = answers;
        events->passwordQuestions.clear();
        events->details.clear();
        list(store());
        EXPECT_TRUE(listing.albums.empty());
        EXPECT_EQ(listing.reason, StoreLockedText());
        EXPECT_EQ(events->passwordQuestions.size(), answers.size() + 1);
        EXPECT_EQ(events->details, QStringList{StoreLockedText()});
        EXPECT_TRUE(events->notices.isEmpty()) << events->notices.join("\n").toStdString();
        EXPECT_TRUE(lockCookies().isEmpty());
    }
}

// A password is kept only once the store accepted it: one whose check failed (the store answered 500) or that
// a stop overtook is never in the cookie store, and the question said which store it was for.
TEST_F(StoreListing, APasswordNeverCheckedIsNotKept) {
    DemoOptions o = Options();
    o.storePassword = "1234";
    o.failingListPage = 1;
    begin(o);
    site->setFaults(false);
    events->passwords = {"1234"};
    events->onPasswordAsked = [this] { site->setFaults(true); }; // the check meets a broken page
    list(store());
    EXPECT_TRUE(listing.albums.empty());
    EXPECT_TRUE(listing.failure.endsWith("HTTP 500")) << listing.failure.toStdString();
    EXPECT_EQ(events->passwordStores, QStringList{"demo"});
    EXPECT_TRUE(lockCookies().isEmpty());

    site->setFaults(false);
    events->passwords = {"1234"};
    events->onPasswordAsked = [this] { stopJobs(); }; // a stop while the question is open
    list(store());
    EXPECT_TRUE(listing.albums.empty());
    EXPECT_TRUE(lockCookies().isEmpty());

    // Accepted: kept for the store's host.
    events->onPasswordAsked = nullptr;
    events->passwords = {"1234"};
    list(store());
    EXPECT_EQ(names(), allNames());
    EXPECT_EQ(lockCookies().size(), 1);
}

TEST_F(StoreListing, ASuspendedStoreSaysSo) {
    DemoOptions o = Options();
    o.suspended = true;
    begin(o);
    for (const QString& address : {store(), store("/albums/3001?uid=1")}) {
        events->details.clear();
        list(address);
        EXPECT_TRUE(listing.albums.empty());
        EXPECT_EQ(events->details, QStringList{QString::fromUtf16(u"店铺暂停访问")});
        EXPECT_TRUE(events->notices.isEmpty());
    }
}

// An album titled "暂停访问" is an album like any other: its own address lists it, and the store is no
// suspended store.
TEST_F(StoreListing, AnAlbumTitledSuspendedIsNoSuspendedStore) {
    shaper = [](DemoSite& s) { s.albums()[1].name = QString::fromUtf16(u"暂停访问"); };
    begin(Options());
    for (const QString& address : {store("/albums/3001?uid=1"), store()}) {
        events->details.clear();
        list(address);
        EXPECT_TRUE(names().contains(QString::fromUtf16(u"暂停访问"))) << address.toStdString();
        EXPECT_TRUE(listing.reason.isEmpty()) << listing.reason.toStdString();
        EXPECT_FALSE(events->details.contains(QString::fromUtf16(u"店铺暂停访问")));
    }
}

TEST_F(StoreListing, ARemovedAlbumsAddressSaysSo) {
    DemoOptions o = Options();
    o.removedAlbum = 2;
    begin(o);
    list(store("/albums/3002?uid=1"));
    EXPECT_TRUE(listing.albums.empty());
    EXPECT_EQ(events->details, QStringList{QString::fromUtf16(u"相册已不存在")});
}

// The site's front refuses a page without a browser's Accept-Language; Norvale's requests carry it, and a
// front that wants its home page visited first gets that visit.
TEST_F(StoreListing, TheFrontLetsNorvaleThroughAfterAVisit) {
    DemoOptions o = Options();
    o.visitFirst = true;
    begin(o);
    list(store());
    EXPECT_EQ(names(), allNames());
    EXPECT_EQ(site->stats().homeVisits.load(), 1);
    EXPECT_EQ(site->stats().storeRefused.load(), 1);

    FetchRequest plain(store(), QString(), 5000); // a plain client, as the front sees it
    plain.refusedWaits = 0;
    FetchResult resp;
    std::thread([&] { (resp = FetchUrl(plain)).ok(); }).join();
    EXPECT_EQ(resp.httpCode, 567);
}

TEST_F(StoreListing, AFrontThatKeepsRefusingEndsTheListingWithTheReason) {
    DemoOptions o = Options();
    o.refuseStore = true;
    begin(o);
    list(store());
    EXPECT_TRUE(listing.albums.empty());
    EXPECT_EQ(site->stats().homeVisits.load(), 1);
    // The first try and three more of the list page, besides the home page (which lists too).
    EXPECT_EQ(site->stats().listPages.load() - site->stats().homeVisits.load(), 1 + STORE_REFUSED_TRIES);
    // Each wait is said, then why the listing ended.
    ASSERT_EQ(events->details.size(), 1 + STORE_REFUSED_TRIES);
    for (int i = 0; i < STORE_REFUSED_TRIES; ++i)
        EXPECT_EQ(events->details[i], BusyWaitText(RefusedWaitSeconds({}, i)));
    const QString& last = events->details.last();
    EXPECT_TRUE(last.endsWith(": " + StoreRefusedText())) << last.toStdString();
    EXPECT_TRUE(last.startsWith(FetchFailedText(""))) << last.toStdString();
}

// The search results, page by page with the words kept; the second host's path form of each list.
TEST_F(StoreListing, SearchResultsAndThePathFormListLikeTheStore) {
    DemoOptions o = Options();
    o.albums = 7;
    shaper = [](DemoSite& s) {
        for (const int i : {1, 3, 5, 6})
            s.albums()[size_t(i)].name = QString::fromUtf16(u"红色外套 %1").arg(i);
    };
    begin(o);
    const QString alt = "http://" + QString::fromStdString(site->altHost());
    struct Case {
        QString address;
        QList<int> albums;
        int pages;
    } cases[] = {
        {store("/search/album?uid=1&q=%E7%BA%A2%E8%89%B2&page=2"), {1, 3, 5, 6}, 2},
        {store("/search/album?uid=1&q=nothing-like-it"), {}, 1},
        {alt + "/photos/demo/albums", {0, 1, 2, 3, 4, 5, 6}, 4},
        {alt + "/photos/demo/categories/1", {1, 4}, 1},
        {alt + "/photos/DEMO/albums/3003", {3}, 0},
    };
    for (const Case& c : cases) {
        events->notices.clear();
        const int before = site->stats().listPages.load();
        list(c.address);
        QStringList expected;
        for (const int i : c.albums)
            expected << site->albums()[size_t(i)].name;
        EXPECT_EQ(names(), expected) << c.address.toStdString();
        EXPECT_EQ(site->stats().listPages.load() - before, c.pages) << c.address.toStdString();
        EXPECT_EQ(listing.member.ownerFolder, "demo/") << c.address.toStdString();
        if (!c.albums.isEmpty()) {
            EXPECT_TRUE(listing.albums[0].address.startsWith(store("/albums/"))) << c.address.toStdString();
        }
    }
}

// A list page at or before the last page the store announces that answers without an album (200 with no card,
// or 404) is a busy site's: asked again, and still so, the listing is cut and says which page; never called
// complete with a part of the store. Once the page shows its albums, the whole store is listed.
TEST_F(StoreListing, APageCutShortBeforeTheAnnouncedEndCutsTheListing) {
    const struct {
        const char* kind;
        int DemoOptions::*page;
        const char* says;
    } cases[] = {
        {"no album card", &DemoOptions::emptyListPage, "page 2 of 3 shows no album"},
        {"404", &DemoOptions::missingListPage, "HTTP 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        DemoOptions o = Options();
        o.*c.page = 2;
        begin(o);
        list(store());
        EXPECT_EQ(listing.albums.size(), 2u);
        EXPECT_TRUE(listing.failure.contains(QString::fromLatin1(c.says))) << listing.failure.toStdString();
        EXPECT_EQ(site->stats().listPages.load(), 1 + 3 + 1); // page 2 asked three times, page 3 ahead of it

        site->setFaults(false);
        list(store());
        EXPECT_EQ(names(), allNames());
        EXPECT_TRUE(listing.failure.isEmpty()) << listing.failure.toStdString();
        TearDown();
    }
}

} // namespace
