// Escape and Enter as the user presses them: one layer at a time, and the control that has the focus first.
#include "WindowFixture.h"

#include "ui/FindDialog.h"

#include <QAbstractItemView>
#include <QLineEdit>

namespace {

class Keys : public WindowTest {
protected:
    // A key as the keyboard delivers it: to the pop-up when one is open, else to the focus.
    void press(Qt::Key key) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target) target = QApplication::focusWidget();
        if (!target) target = window.get();
        QTest::keyClick(target, key);
    }
    void listAll() {
        QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
        listingOver();
    }
};

TEST_F(Keys, EscapeClosesTheOpenLayerFirstAndTheIdleWindowLast) {
    open();
    window->activateWindow();
    const QString started = ui().addressBox->currentText();
    // The address box's suggestion list.
    ui().addressBox->AddEntry(QStringLiteral("http://one.example/a"));
    ui().addressBox->setFocus();
    QTest::keyClicks(ui().addressBox->lineEdit(), QStringLiteral("one"));
    ASSERT_FALSE(ui().addressBox->offered().isEmpty());
    press(Qt::Key_Escape);
    EXPECT_TRUE(ui().addressBox->offered().isEmpty());
    EXPECT_TRUE(window->isVisible()) << "Escape in the suggestion list closed the window";

    // The history drop-down.
    ui().addressBox->showPopup();
    ASSERT_TRUE(waitFor([&] { return ui().addressBox->view()->isVisible(); }));
    press(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !ui().addressBox->view()->isVisible(); }));
    EXPECT_TRUE(window->isVisible()) << "Escape in the drop-down closed the window";

    // The search window.
    emit ui().findLink->linkActivated(QStringLiteral("#find"));
    FindDialog* search = window->findWindow();
    ASSERT_TRUE(search && search->isVisible());
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_FALSE(search->isVisible());
    EXPECT_TRUE(window->isVisible()) << "Escape in the search window closed the window";

    // The address typed over goes back to the one the window started with; only then does Escape close it.
    ui().addressBox->setFocus();
    ASSERT_NE(ui().addressBox->currentText(), started);
    press(Qt::Key_Escape);
    EXPECT_EQ(ui().addressBox->currentText(), started);
    EXPECT_TRUE(window->isVisible()) << "Escape closed the window over an edited address";
    press(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

// Enter lists what was typed: an offer replaces the text only once the user picked it.
TEST_F(Keys, EnterWithOffersShownAndNonePickedListsTheTypedText) {
    DemoOptions o;
    o.albums = 3;
    o.lockedAlbum = -1;
    open(&o);
    window->activateWindow();
    const QString typed = site->memberListAddress();
    ui().addressBox->AddEntry(typed + "Categories/1");
    ui().addressBox->setEditText(QString());
    ui().addressBox->setFocus();
    QTest::keyClicks(ui().addressBox->lineEdit(), typed);
    ASSERT_EQ(ui().addressBox->offered(), QStringList{typed + "Categories/1"}) << "offers keep their case";
    press(Qt::Key_Return);
    EXPECT_TRUE(ui().addressBox->offered().isEmpty());
    EXPECT_EQ(ui().addressBox->currentText(), typed);
    listingOver();
    EXPECT_EQ(stage(), U(u"获取相册列表完成，共3个")) << stage().toStdString();

    // Picked with the arrow key, the offer is taken.
    ui().addressBox->setEditText(QString());
    QTest::keyClicks(ui().addressBox->lineEdit(), "categ");
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(ui().addressBox->currentText(), typed + "Categories/1");
}

// While a listing runs, Enter says so and leaves it running; Escape stops it and keeps what it found.
TEST_F(Keys, EnterDuringAListingKeepsItAndEscapeStopsIt) {
    DemoOptions o;
    o.albums = 40;
    o.albumsPerPage = 2;
    o.latencyMs = 150;
    o.lockedAlbum = -1;
    open(&o);
    window->activateWindow();
    ui().addressBox->setFocus();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return ui().albumGrid->rowCount() > 0; }));
    ui().addressBox->setFocus();
    press(Qt::Key_Return);
    EXPECT_TRUE(window->mode().testFlag(WindowMode::Listing)) << "a second Enter stopped the listing";
    EXPECT_TRUE(stage().contains(U(u"终止获取"))) << stage().toStdString();
    press(Qt::Key_Escape);
    listingOver();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(stage().startsWith(U(u"获取相册列表已终止"))) << stage().toStdString();
    EXPECT_GT(ui().albumGrid->rowCount(), 0);
    EXPECT_LT(ui().albumGrid->rowCount(), 40);
}

TEST_F(Keys, EscapeDuringADownloadAsksAndNoKeepsItRunning) {
    DemoOptions o;
    o.albums = 2;
    o.photos = 30;
    o.latencyMs = 150;
    o.lockedAlbum = -1;
    open(&o);
    settings->changeDownloadLimits([](DownloadLimits& l) { l.threads = 1; });
    listAll();
    QTest::mouseClick(ui().selectAllBox, Qt::LeftButton);
    QTest::mouseClick(ui().downloadButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return ui().detailLine->text().startsWith(U(u"已下载")); }));
    QString asked;
    answerNextBox(QMessageBox::No, &asked);
    QTest::keyClick(ui().albumGrid, Qt::Key_Escape);
    EXPECT_EQ(asked, U(u"正在下载，确定退出？"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(runner->running(JobKind::Download)) << "the download was cut";
    EXPECT_EQ(ui().downloadButton->text(), U(u"终止下载"));

    // The close box asks the same, and Enter there is No: the safe answer is the default.
    auto noIsDefault = std::make_shared<bool>(false);
    auto* poll = new QTimer(window.get());
    QObject::connect(poll, &QTimer::timeout, window.get(), [poll, noIsDefault] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll->stop();
        *noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll->start(20);
    window->close();
    EXPECT_TRUE(*noIsDefault);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(runner->running(JobKind::Download)) << "the close box cut the download";
}

TEST_F(Keys, EnterBelongsToTheControlThatHasIt) {
    DemoOptions o;
    o.albums = 3;
    o.photos = 2;
    o.lockedAlbum = -1;
    open(&o);
    listAll();
    const int listed = site->stats().listPages.load();

    // The search window: Enter is "下一个", and the window opens with its keyword box ready.
    emit ui().findLink->linkActivated(QStringLiteral("#find"));
    FindDialog* search = window->findWindow();
    ASSERT_TRUE(search && search->isVisible());
    auto* keyword = search->findChild<QLineEdit*>("keywordEdit");
    EXPECT_EQ(search->focusWidget(), keyword);
    keyword->setText(site->albums()[1].name);
    QTest::keyClick(keyword, Qt::Key_Return);
    EXPECT_EQ(ui().albumGrid->albumAtRow(ui().albumGrid->currentListRow()), 1);
    EXPECT_EQ(ui().albumGrid->rowCount(), 3);
    EXPECT_EQ(ui().getAlbumsButton->text(), U(u"获取相册")) << "Enter in the search window listed again";
    QTest::keyClick(search, Qt::Key_Escape);

    // A focused "下载" downloads.
    ui().albumGrid->selectRow(1);
    ui().downloadButton->setFocus();
    QTest::keyClick(ui().downloadButton, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return stage() == U(u"下载完毕"); })) << stage().toStdString();
    EXPECT_EQ(site->stats().listPages.load(), listed) << "Enter on 下载 listed instead";
    EXPECT_EQ(ui().albumGrid->rowCount(), 3);

    // The filter prompt opens with its keyword box ready.
    auto ready = std::make_shared<bool>(false);
    auto* poll = new QTimer(window.get());
    QObject::connect(poll, &QTimer::timeout, window.get(), [poll, ready] {
        QWidget* prompt = QApplication::activeModalWidget();
        if (!prompt || !prompt->isVisible()) return;
        poll->stop();
        *ready = prompt->focusWidget() == prompt->findChild<QLineEdit*>("keywordEdit");
        QTest::keyClick(prompt, Qt::Key_Escape);
    });
    poll->start(20);
    emit ui().filterLink->linkActivated(QStringLiteral("#filter"));
    EXPECT_TRUE(*ready);
}

// 查找, 筛选 and 导出 are one visible Tab stop each: the first Tab lands on the link, Enter follows it.
TEST_F(Keys, EachLinkIsOneTabStop) {
    DemoOptions o;
    o.albums = 3;
    o.lockedAlbum = -1;
    open(&o);
    listAll();
    window->activateWindow();
    ui().thumbnailBox->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ui().findLink);
    press(Qt::Key_Return);
    ASSERT_NE(window->findWindow(), nullptr);
    EXPECT_TRUE(window->findWindow()->isVisible()) << "the first Tab stopped on the label, not on its link";
    window->findWindow()->hide();
    ui().findLink->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ui().filterLink);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ui().exportLink);
    // Backwards the same: from the grid, one press per link, then the boxes.
    ui().albumGrid->setFocus(Qt::TabFocusReason);
    const QWidget* back[] = {ui().exportLink, ui().filterLink, ui().findLink, ui().thumbnailBox};
    for (const QWidget* expected : back) {
        press(Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
    }
}

} // namespace
