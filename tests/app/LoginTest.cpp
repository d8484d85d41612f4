// The login browser on real QtWebEngine, offscreen, against the demo site: its cookies are the program's.
#include "WindowFixture.h"

#include "SelfSignedServer.h"
#include "base/Config.h"
#include "ui/LoginBrowserDialog.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// These tests drive two sides that share cookies: the pages inside the login browser, through
// js(), and the program's jobs, through the window's buttons. hasCookie() looks at the program's
// store, so it shows when something done in the browser has reached the jobs, and pictures()
// counts what those jobs then saved.
class Login : public WindowTest {
protected:
    QVariant js(QWebEngineView* view, const QString& script) {
        // runJavaScript() answers later through a callback. The shared pointer keeps the result
        // alive even if the wait times out and the answer arrives after this function has
        // returned; in that case the caller gets an invalid QVariant.
        auto result = std::make_shared<std::pair<bool, QVariant>>();
        view->page()->runJavaScript(script, [result](const QVariant& v) { *result = {true, v}; });
        EXPECT_TRUE(waitFor([&] { return result->first; }));
        return result->second;
    }
    // Waits until the page at an address holding part has loaded and its document is ready.
    bool loaded(QWebEngineView* view, const QString& part) {
        // The address can change before the document is finished, so both are checked; a script
        // run too early might not find the form it wants to fill in.
        return waitFor([&] {
            return view->url().toString().contains(part) &&
                   js(view, "document.readyState").toString() == QLatin1String("complete");
        });
    }
    static bool hasCookie(const QByteArray& name) {
        for (const Cookie& c : CookieStore::Shared().list())
            if (c.name == name) return true;
        return false;
    }
    int pictures(const QString& album) {
        // A folder that does not exist lists as empty, so an album with nothing saved counts as 0.
        return QDir(dataDir.path() + "/save/demo/" + album).entryList({"*.jpg", "*.png"}, QDir::Files).size();
    }
    void downloadAll() {
        // Without this the "下载完毕" left by an earlier download would satisfy the next wait at once.
        ui().stageLine->clear();
        QTest::mouseClick(ui().selectAllBox, Qt::LeftButton);
        // The box may still be ticked from the previous download. The first click then unticks it
        // and this second one ticks it again, so that it ends up ticked either way.
        if (!ui().selectAllBox->isChecked()) QTest::mouseClick(ui().selectAllBox, Qt::LeftButton);
        QTest::mouseClick(ui().downloadButton, Qt::LeftButton);
    }
    void listAll() {
        QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
        listingOver();
    }
};

TEST_F(Login, TheYupooItemLogsInAndOriginalsFollow) {
    DemoOptions o;
    o.albums = 1;
    o.photos = 3;
    o.lockedAlbum = -1;
    o.originalsNeedLogin = true;
    open(&o);
    settings->setOptionBits(DownloadOptionBits()); // originals
    listAll();
    QString notice;
    answerNextBox(QMessageBox::Ok, &notice);
    downloadAll();
    ASSERT_TRUE(waitFor([&] { return stage() == U(u"下载完毕"); }));
    waitFor([&] { return !notice.isEmpty(); }, 2000);
    EXPECT_EQ(notice, U(u"请先在登录菜单里登录你的又拍帐号，登录时勾上下次自动登录"));
    EXPECT_EQ(pictures(site->albums()[0].name), 0);

    ui().actionLoginYupoo->trigger();
    LoginBrowserDialog* browser = window->loginWindow();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->windowTitle(), U(u"登录成功后手动关闭对话框"));
    ASSERT_TRUE(loaded(browser->view(), "/account/login/"));
    js(browser->view(), "document.querySelector('[name=user]').value = 'member';"
                        "document.querySelector('[name=pass]').value = 'demo';"
                        "document.getElementById('login').submit();");
    ASSERT_TRUE(waitFor([] { return hasCookie("demo_session"); }))
        << "the browser's login never reached the store";
    browser->close();

    downloadAll();
    ASSERT_TRUE(waitFor([&] { return stage() == U(u"下载完毕"); }));
    EXPECT_EQ(pictures(site->albums()[0].name), 3);
}

TEST_F(Login, APasswordAlbumUnlockedInTheBrowserDownloads) {
    DemoOptions o;
    o.albums = 2;
    o.photos = 2;
    o.lockedAlbum = 1;
    open(&o);
    listAll();
    answerNextBox(QMessageBox::Yes);
    // The browser is modal: the user's steps run from a timer inside its event loop.
    const QString albumPath = "/albums/" + site->albums()[1].id;
    const QByteArray cookie = "album_" + site->albums()[1].id.toUtf8();
    // The flags carry the steps from tick to tick: seen once the browser is up, asking while a
    // readyState question is open, submitted once the password has been sent, closed once the
    // window was dismissed.
    bool seen = false, asking = false, submitted = false, closed = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* browser = qobject_cast<LoginBrowserDialog*>(QApplication::activeModalWidget());
        if (!browser || closed) return;
        seen = true;
        QWebEnginePage* page = browser->view()->page();
        if (!submitted && !asking && browser->view()->url().toString().contains(albumPath)) {
            // The answer may take longer than the 50 ms between ticks; without this flag each tick
            // would put the same question again.
            asking = true;
            page->runJavaScript("document.readyState", [&, page](const QVariant& state) {
                // Cleared before the state is looked at, so a page that is still loading is asked
                // about again at a later tick.
                asking = false;
                if (submitted || state.toString() != QLatin1String("complete")) return;
                submitted = true;
                page->runJavaScript("document.querySelector('[name=password]').value = '1234';"
                                    "document.querySelector('form').submit();");
            });
        } else if (submitted && hasCookie(cookie)) {
            // Set before reject(), so that later ticks leave any other dialog alone.
            closed = true;
            browser->reject(); // the user closes the window; the job fetches the page again
        }
    });
    user.start(50);
    downloadAll();
    ASSERT_TRUE(waitFor([&] { return stage() == U(u"下载完毕"); }, 60000));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(closed) << "the album was never unlocked in the browser";
    // Index 1 is the locked album, which is complete only if the job went on after the unlocking;
    // index 0 shows that the open album was not held up by it.
    EXPECT_EQ(pictures(site->albums()[1].name), 2);
    EXPECT_EQ(pictures(site->albums()[0].name), 2);
}

TEST_F(Login, CookiesGoBothWays) {
    DemoOptions o;
    o.albums = 1;
    open(&o);
    Cookie earlier;
    earlier.name = "earlier";
    earlier.value = "1";
    earlier.domain = "127.0.0.1";
    // Added before the browser is opened, so the page can know this cookie only from the program's
    // store.
    CookieStore::Shared().add(earlier);
    ui().actionLoginYupoo->trigger();
    LoginBrowserDialog* browser = window->loginWindow();
    ASSERT_TRUE(loaded(browser->view(), "/account/login/"));
    EXPECT_TRUE(
        waitFor([&] { return js(browser->view(), "document.cookie").toString().contains("earlier=1"); }));
    // An expiry date in the past is how a script deletes a cookie; the program's store has to drop
    // its copy as well.
    js(browser->view(), "document.cookie = 'earlier=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/';");
    EXPECT_TRUE(waitFor([] { return !hasCookie("earlier"); })) << "a cookie removed in the browser stayed";
    // The profile lives in the data folder, readable by the user only.
    EXPECT_EQ(QFileInfo(dataDir.path() + "/browser").permissions() & (QFile::ReadGroup | QFile::ReadOther),
              0);
}

// The store's front refuses a request without a browser's languages (HTTP 567): the login browser sends the
// jobs' languages and agent, so a store's page opens in it (to unlock a protected album there).
TEST_F(Login, TheStoresFrontLetsTheBrowserIn) {
    const DemoOptions o = StoreSite(1, 2);
    open(&o);
    window->openLoginWindow(QString::fromStdString(site->storeBase()) + "/albums");
    LoginBrowserDialog* browser = window->loginWindow();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(loaded(browser->view(), "/albums"));
    // Checked besides the loaded page, because a refusal followed by a successful second try would
    // still be counted here.
    EXPECT_EQ(site->stats().storeRefused.load(), 0);
    EXPECT_TRUE(js(browser->view(), "document.title").toString().startsWith("Home"))
        << js(browser->view(), "document.title").toString().toStdString();
    EXPECT_EQ(js(browser->view(), "navigator.userAgent").toString(), Config::StoreUserAgent());
}

TEST_F(Login, TheAddressBoxOpensWebAddressesOnly) {
    open();
    window->openLoginWindow(QString());
    LoginBrowserDialog* browser = window->loginWindow();
    auto* box = browser->findChild<QLineEdit*>("addressEdit");
    for (const QString& bad : {QStringLiteral("javascript:alert(1)"), QStringLiteral("file:///etc/passwd")}) {
        box->setText(bad);
        QString shown;
        answerNextBox(QMessageBox::Ok, &shown);
        QTest::mouseClick(browser->findChild<QPushButton*>("openButton"), Qt::LeftButton);
        EXPECT_EQ(shown, U(u"只能打开以 http:// 或 https:// 开头的网址")) << bad.toStdString();
        // The browser was opened without an address, so an empty url shows that the refused text
        // was not loaded.
        EXPECT_TRUE(browser->view()->url().isEmpty()) << bad.toStdString();
    }
    // Escape closes it even with the page holding the focus.
    browser->view()->setFocus();
    // A web view hands its keyboard focus to an inner widget, its focus proxy. The key is sent
    // there, as a real key press would be, and to the view itself when there is no proxy.
    QTest::keyClick(browser->view()->focusProxy() ? browser->view()->focusProxy() : browser->view(),
                    Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !browser->isVisible(); }));
}

// A page whose authority the user added (NORVALE_CA_BUNDLE) opens in the login browser; the engine's own
// check stays for every other certificate.
TEST_F(Login, AnAddedAuthorityIsTrustedByTheBrowser) {
    SelfSignedServer server("<html><head><title>trusted page</title></head><body>ok</body></html>");
    // Set before the window and its browser exist, so the bundle is already named whenever the
    // program reads the variable.
    environment.set("NORVALE_CA_BUNDLE", server.certificate().toUtf8());
    open();
    window->openLoginWindow(QStringLiteral("https://127.0.0.1:%1/").arg(server.port()));
    QWebEngineView* view = window->loginWindow()->view();
    // The title comes from the server's page, so a rejected certificate leaves it different and
    // the wait runs out.
    EXPECT_TRUE(waitFor([&] { return view->title() == QLatin1String("trusted page"); }))
        << view->title().toStdString();
}

} // namespace
