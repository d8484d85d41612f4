// The window's parts: menus and option bits, settings dialogs, completion, save folders, the site box.
#include "WindowFixture.h"

#include "app/MenuCommands.h"
#include "app/TransportStart.h"
#include "net/Proxy.h"
#include "net/RateLimit.h"
#include "net/TrustedAuthorities.h"
#include "settings/Settings.h"
#include "ui/DownloadSettingsDialog.h"
#include "ui/FileNameSettingsDialog.h"
#include "ui/FolderChooser.h"
#include "ui/UrlOpener.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QCompleter>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>

namespace {

class Parts : public WindowTest {
protected:
    void SetUp() override { open(); }
    // The options as the settings file holds them, read by a store of its own.
    DownloadOptionBits optionsOnDisk() {
        SettingsStore onDisk(dataDir.path() + "/");
        onDisk.load();
        return onDisk.optionBits();
    }
    QAction* action(const char* name) { return window->findChild<QAction*>(name); }
    // Runs the user's steps on the next such dialog once it shows, inside its own event loop.
    template <class Dialog> void whenShown(std::function<void(Dialog&)> steps, bool* done) {
        auto* poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, poll, [poll, steps, done] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            poll->deleteLater();
            *done = true;
            steps(*dialog);
        });
        poll->start(25);
    }
};

// Every job serves the photo site: its own option is there, the other site's two are grayed.
TEST_F(Parts, OptionItemsFollowTheOptions) {
    struct Case {
        DownloadOptionBits options;
        bool large, skip, taobaoDesc;
    } cases[] = {
        {DownloadOptionBits().set(DownloadOption::Large, true).set(DownloadOption::SkipKnown, true), true,
         true, false},
        // Grayed, but the mark still shows the option.
        {DownloadOptionBits().set(DownloadOption::TaobaoDesc, true), false, false, true},
        {DownloadOptionBits(), false, false, false},
    };
    for (const Case& c : cases) {
        settings->setOptionBits(c.options);
        emit ui().menuSettings->aboutToShow(); // as the menu opens
        EXPECT_EQ(ui().actionYupooLarge->isChecked(), c.large) << c.options.bits();
        EXPECT_TRUE(ui().actionYupooLarge->isEnabled()) << c.options.bits();
        EXPECT_EQ(ui().actionSkipKnown->isChecked(), c.skip) << c.options.bits();
        EXPECT_EQ(ui().actionTaobaoDesc->isChecked(), c.taobaoDesc) << c.options.bits();
        EXPECT_FALSE(ui().actionTaobaoMain->isEnabled()) << c.options.bits();
        EXPECT_FALSE(ui().actionTaobaoDesc->isEnabled()) << c.options.bits();
    }
}

TEST_F(Parts, EachOptionCommandSavesAtOnce) {
    const DownloadOptionBits before = settings->optionBits();
    ui().actionListOnly->trigger();
    EXPECT_EQ(optionsOnDisk().bits(),
              DownloadOptionBits(before)
                  .set(DownloadOption::ListOnly, !before.has(DownloadOption::ListOnly))
                  .bits());
    EXPECT_EQ(ui().actionListOnly->isChecked(), optionsOnDisk().has(DownloadOption::ListOnly));
    ui().actionListOnly->trigger();
    EXPECT_EQ(optionsOnDisk().bits(), before.bits());
    // The two options of the other site exclude each other; choosing a set one clears it.
    const DownloadOption main = DownloadOption::TaobaoMain, desc = DownloadOption::TaobaoDesc;
    const DownloadOptionBits none, mainOnly = DownloadOptionBits().set(main, true),
                                   descOnly = DownloadOptionBits().set(desc, true);
    struct Step {
        DownloadOption option;
        DownloadOptionBits options;
    } steps[] = {{desc, descOnly}, {main, mainOnly}, {main, none},
                 {main, mainOnly}, {desc, descOnly}, {desc, none}};
    DownloadOptionBits options;
    for (const Step& s : steps) {
        options = OptionsAfterToggle(options, s.option);
        EXPECT_EQ(options.bits(), s.options.bits()) << static_cast<int>(s.option);
    }
}

// Each settings dialog changes what it shows and nothing else: the options set through the menu stay.
TEST_F(Parts, TheSettingsDialogsKeepTheOtherOptions) {
    const DownloadOptionBits options = DownloadOptionBits()
                                           .set(DownloadOption::FixOrder, true)
                                           .set(DownloadOption::ListOnly, true)
                                           .set(DownloadOption::Videos, true);
    settings->setOptionBits(options);
    settings->changeNamingRules([](NamingRules& r) { r.prefix = QStringLiteral("p_"); });
    const auto pressOk = [](QDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    };

    bool named = false;
    whenShown<FileNameSettingsDialog>(
        [&](FileNameSettingsDialog& d) {
            d.findChild<QLineEdit*>("suffixEdit")->setText(QStringLiteral("_s"));
            pressOk(d);
        },
        &named);
    action("actionFileNameSettings")->trigger();
    ASSERT_TRUE(named);
    SettingsStore onDisk(dataDir.path() + "/");
    onDisk.load();
    EXPECT_EQ(onDisk.optionBits().bits(), options.bits());
    EXPECT_EQ(onDisk.namingRules().prefix, QStringLiteral("p_"));
    EXPECT_EQ(onDisk.namingRules().suffix, QStringLiteral("_s"));

    bool limited = false;
    whenShown<DownloadSettingsDialog>(
        [&](DownloadSettingsDialog& d) {
            EXPECT_TRUE(d.findChild<QCheckBox*>("videosBox")->isChecked());
            d.findChild<QSpinBox*>("threadsSpin")->setValue(7);
            d.findChild<QCheckBox*>("skipExistingBox")->setChecked(false);
            d.findChild<QCheckBox*>("videosBox")->setChecked(false);
            pressOk(d);
        },
        &limited);
    action("actionDownloadSettings")->trigger();
    ASSERT_TRUE(limited);
    onDisk.load();
    EXPECT_EQ(onDisk.optionBits().bits(), DownloadOptionBits(options)
                                              .set(DownloadOption::RefetchExisting, true)
                                              .set(DownloadOption::Videos, false)
                                              .bits());
    EXPECT_EQ(onDisk.downloadLimits().threads, 7);
    EXPECT_EQ(onDisk.namingRules().suffix, QStringLiteral("_s"));
}

TEST_F(Parts, MenuLayoutAsShown) {
    QStringList titles;
    for (QAction* a : ui().menuBar->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{U(u"登录"), U(u"设置"), U(u"关注"), U(u"导入/导出"), U(u"辅助功能"),
                                   QString(13, ' '), U(u"帮助")}));
    QStringList follow;
    for (QAction* a : window->findChild<QMenu*>("menuFollow")->actions())
        follow << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(follow, (QStringList{U(u"关注当前地址"), U(u"管理关注…"), "-", U(u"检查全部更新"),
                                   U(u"下载全部新相册")}));
    EXPECT_FALSE(ui().menuImportExport->menuAction()->isEnabled());
    QStringList settings;
    for (QAction* a : ui().menuSettings->actions())
        settings << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    // "检查文件" beside the two settings dialogs: the files the member folder's record holds, checked.
    EXPECT_EQ(settings,
              (QStringList{"actionDownloadSettings", "actionFileNameSettings", "actionProxySettings",
                           "actionCheckFiles", "-", "actionListOnly", "actionNameFile", "-", "actionFixOrder",
                           "actionFixFormat", "actionSkipKnown", "actionOpenFolder", "-", "actionTaobaoMain",
                           "actionTaobaoDesc", "actionYupooLarge"}));
    EXPECT_EQ(ui().actionYupooLarge->text(), U(u"又拍相册下载大图（不勾选为下载原图，下载原图速度更慢）"));
    QStringList login;
    for (QAction* a : ui().menuLogin->actions())
        login << a->objectName();
    EXPECT_EQ(login, (QStringList{"actionLoginQq", "actionLoginTencentWeibo", "actionLoginBaidu",
                                  "actionLoginNetease", "actionLoginRenren", "actionLoginYupoo",
                                  "actionLoginMoko", "actionLoginSinaWeibo", "actionLoginTaobao",
                                  "actionLogin56", "actionLoginHupu", "actionLoginCustom"}));
}

TEST_F(Parts, CompletionWhileTypingAndFromTheArrow) {
    HistoryComboBox* box = ui().savePathBox;
    box->clearEntries();
    box->setEditText(QString());
    for (const QString& e : {QStringLiteral("E:/pic/"), QStringLiteral("D:/Photos/A/"),
                             QStringLiteral("abcvrk?!oxffdef"), QStringLiteral("E:/pic/")})
        box->AddEntry(e);
    box->setFocus();
    QTest::keyClicks(box->lineEdit(), "photo");
    EXPECT_EQ(box->offered(), QStringList{"D:/Photos/A/"}); // found whatever the case, shown as written
    EXPECT_EQ(box->currentText(), "photo");
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 5);
    EXPECT_TRUE(box->hasFocus()); // typing goes on in the box while the list shows

    // Choosing the offer puts it into the box as it was written.
    QAbstractItemView* popup = box->findChild<QCompleter*>()->popup();
    const QModelIndex first = popup->model()->index(0, 0);
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(first).center());
    EXPECT_EQ(box->currentText(), "D:/Photos/A/");

    box->setEditText(QString());
    QTest::keyClicks(box->lineEdit(), "abc");
    EXPECT_EQ(box->offered(), QStringList{"abc"}); // only the part before the sentinel
    QTest::keyClicks(box->lineEdit(), "zzz");
    EXPECT_TRUE(box->offered().isEmpty());
    EXPECT_EQ(box->currentText(), "abczzz");
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    EXPECT_TRUE(box->offered().isEmpty());

    box->showPopup();
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    EXPECT_EQ(shown, (QStringList{"D:/Photos/A/", "E:/pic/", "E:/pic/", "abcvrk?!oxffdef"}));
    box->hidePopup();
    ASSERT_TRUE(waitFor([&] { return box->count() == 0; }));
}

TEST_F(Parts, DroppedAndChosenFoldersGoToTheSavePathAndItsHistory) {
    struct Case {
        QString dropped, folder;
    } cases[] = {
        {"/data/photos/a.jpg", "/data/photos/"},
        {"/data/photos", "/data/photos/"},
        {"/data/my.pics", "/data/"}, // a dot in the last name: taken for a file
        {"/data/photos/", "/data/photos/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindow::DroppedFolder(c.dropped), c.folder) << c.dropped.toStdString();

    FolderChooser::QueueChoice(dataDir.path() + "/One");
    QTest::mouseClick(ui().chooseFolderButton, Qt::LeftButton);
    EXPECT_EQ(ui().savePathBox->currentText(), dataDir.path() + "/One/");
    FolderChooser::QueueChoice(dataDir.path() + "/ONE");
    QTest::mouseClick(ui().chooseFolderButton, Qt::LeftButton);
    EXPECT_EQ(ui().savePathBox->currentText(), dataDir.path() + "/ONE/"); // the box changes, the history not
    EXPECT_EQ(settings->history(HistoryKind::SaveFolder), QStringList{dataDir.path() + "/One/"});
    for (int i = 2; i <= 6; ++i)
        window->takeSaveFolder(dataDir.path() + QString("/f%1").arg(i));
    const QStringList history = settings->history(HistoryKind::SaveFolder);
    EXPECT_EQ(history.size(), 5);
    EXPECT_EQ(history.first(), dataDir.path() + "/f6/");
    EXPECT_FALSE(history.contains(dataDir.path() + "/One/")); // the sixth pushed the oldest out
    FolderChooser::QueueChoice(QString());                    // cancelled: nothing changes
    QTest::mouseClick(ui().chooseFolderButton, Qt::LeftButton);
    EXPECT_EQ(ui().savePathBox->currentText(), dataDir.path() + "/f6/");
}

TEST_F(Parts, TheSiteBoxFollowsTheAddressAndTheQqBoxMakesRoom) {
    EXPECT_EQ(ui().siteBox->count(), 19);
    EXPECT_EQ(ui().siteBox->itemText(7), U(u"又拍"));
    ui().addressBox->setEditText("http://user.qzone.qq.com/123");
    QApplication::processEvents();
    EXPECT_EQ(ui().siteBox->currentIndex(), 0);
    // The jobs serve the photo site whatever the box shows: its option stays there.
    emit ui().menuSettings->aboutToShow();
    EXPECT_TRUE(ui().actionYupooLarge->isEnabled());
    ASSERT_TRUE(waitFor([&] { return ui().qqKindBox->isVisible(); }));
    ASSERT_TRUE(waitFor([&] { return ui().addressBox->x() == ui().qqKindBox->geometry().right() + 1 + 3; }));
    EXPECT_EQ(ui().qqKindBox->currentText(), U(u"QQ空间相册"));
    ui().addressBox->setEditText("http://t.qq.com/someone");
    EXPECT_EQ(ui().qqKindBox->currentIndex(), 2);

    const int qqLeft = ui().qqKindBox->x();
    ui().addressBox->setEditText("https://demo.x.yupoo.com/albums");
    EXPECT_EQ(ui().siteBox->currentIndex(), 7);
    EXPECT_FALSE(ui().qqKindBox->isVisible());
    ASSERT_TRUE(waitFor([&] { return ui().addressBox->x() == qqLeft; }));
    ui().addressBox->setEditText("no scheme here qq.com/"); // no address: the box stays
    EXPECT_EQ(ui().siteBox->currentIndex(), 7);
}

TEST_F(Parts, DefaultSaveFolderAndStartAddress) {
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(dataDir.path())); // the documents folder is made under it
    EXPECT_EQ(MainWindow::DefaultSaveFolder("/home/u/work", false), "/home/u/work/");
    const QString docs = MainWindow::DefaultSaveFolder("/home/u/Temp/x", false);
    EXPECT_TRUE(docs.endsWith("/Norvale/")) << docs.toStdString();
    EXPECT_EQ(MainWindow::DefaultSaveFolder("/x/LOCALS/y", false), docs);
    EXPECT_EQ(MainWindow::DefaultSaveFolder("/", true), docs);
    EXPECT_TRUE(docs.startsWith(dataDir.path()));
    EXPECT_TRUE(QFileInfo(docs).isDir());
    qputenv("HOME", home);

    QGuiApplication::clipboard()->setText("  http://www.yupoo.com/photos/clip/albums/  ");
    window->initialise(QString(), false);
    EXPECT_EQ(ui().addressBox->currentText(), "http://www.yupoo.com/photos/clip/albums/");
    window->initialise("http://www.yupoo.com/photos/given/albums/", false); // the command line wins
    EXPECT_EQ(ui().addressBox->currentText(), "http://www.yupoo.com/photos/given/albums/");
    QGuiApplication::clipboard()->setText(QString(200, 'x')); // too long for an address
    ui().addressBox->setEditText(QString());
    window->initialise(QString(), false);
    EXPECT_EQ(ui().addressBox->currentText(), QString());
    QGuiApplication::clipboard()->clear();
}

TEST_F(Parts, ControlsCarryTheirTextsForAssistiveTechnology) {
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(ui().getAlbumsButton),
                               static_cast<QAbstractButton*>(ui().downloadButton),
                               static_cast<QAbstractButton*>(ui().selectAllBox)})
        EXPECT_FALSE(b->text().isEmpty());
    EXPECT_EQ(ui().addressLabel->buddy(), ui().addressBox);
    EXPECT_EQ(ui().savePathLabel->buddy(), ui().savePathBox);
    EXPECT_EQ(ui().albumGrid->horizontalHeaderItem(1)->text(), U(u"名称"));
    EXPECT_NE(window->windowFlags() & Qt::Popup, Qt::Popup);
}

} // namespace

namespace {

// With no file manager or browser on the machine, "打开" says so in the window instead of doing nothing.
TEST_F(Parts, AFolderNothingOpensIsSaidInTheWindow) {
    QList<QUrl> asked;
    UrlOpener::ReplaceForTests([&asked](const QUrl& url) {
        asked.append(url);
        return false;
    });
    QTest::mouseClick(ui().openFolderButton, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().isLocalFile());
    EXPECT_TRUE(ui().detailLine->text().startsWith(U(u"无法打开文件夹：")))
        << ui().detailLine->text().toStdString();
    // The usage notes are a page, whether a file or on the web.
    QFile notes(dataDir.path() + "/usage.html");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    qputenv("NORVALE_HELP_PAGES", (QUrl::fromLocalFile(notes.fileName()).toString() + "|||").toUtf8());
    window->findChild<QAction*>("actionUsage")->trigger();
    qunsetenv("NORVALE_HELP_PAGES");
    UrlOpener::ReplaceForTests([](const QUrl& url) { return QDesktopServices::openUrl(url); });
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(ui().detailLine->text().startsWith(U(u"无法打开网页：")))
        << ui().detailLine->text().toStdString();
}

// Transport values the window cannot use are named in its own words, each left out (no proxy, no limit, the
// system's authorities alone), and a proxy's password is never part of what it says.
TEST(WindowTransport, WhatCannotBeUsedIsNamedAndLeftOut) {
    TransportConfig config;
    using Source = TransportValue::Source;
    config.authorities = {{QStringLiteral("/nonexistent/authorities.pem"), Source::Environment}};
    config.proxy = {QStringLiteral("ftp://user:hidden@127.0.0.1:21"), Source::Environment};
    config.rate = {QStringLiteral("lots"), Source::Setting};
    QStringList said;
    for (const TransportProblem& p : ApplyTransport(config))
        said.append(TransportProblemText(p));
    ASSERT_EQ(said.size(), 3) << said.join('\n').toStdString();
    EXPECT_TRUE(said[0].contains("/nonexistent/authorities.pem")) << said[0].toStdString();
    EXPECT_TRUE(said[1].startsWith("NORVALE_PROXY")) << said[1].toStdString();
    EXPECT_TRUE(said[2].contains(U(u"“lots”"))) << said[2].toStdString();
    EXPECT_FALSE(said.join(' ').contains("hidden"));
    EXPECT_TRUE(Proxy().isEmpty());
    EXPECT_EQ(RateLimit(), 0);

    config.proxy.source = Source::Setting; // the window's own setting names where to change it
    config.authorities.clear();
    config.rate = {};
    const QList<TransportProblem> fromSetting = ApplyTransport(config);
    ASSERT_EQ(fromSetting.size(), 1);
    EXPECT_TRUE(TransportProblemText(fromSetting[0]).contains(U(u"代理设置…")));
    SetProxy(QString());
    ClearTrustedAuthorities();
}

} // namespace
