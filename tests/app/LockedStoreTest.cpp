// A store that locks its home page, in the window: the password dialog, a wrong password, Cancel.
#include "WindowFixture.h"

#include "ui/PasswordDialog.h"

#include <QLineEdit>

#include <deque>

namespace {

// The password dialog is modal, so a test cannot act on it after the click that starts the
// listing. A timer set up beforehand does the user's part from the event loop and records in seen
// what each dialog showed, for the test to check afterwards.
class LockedStore : public WindowTest {
protected:
    struct Seen {
        QString error;     // the dialog's error line, empty when hidden
        QString fieldName; // the password field's accessible name
    };
    std::vector<Seen> seen;

    // Answers the next password dialogs in order: a password, or an empty text for Cancel (by Escape).
    void answerPasswordDialogs(std::deque<QString> answers) {
        // The window owns the timer, so open() has to come before this call, and a timer with
        // answers left over goes away with the window.
        auto* timer = new QTimer(window.get());
        // The lambda is mutable because it keeps its own copy of the answers and shortens it from
        // one tick to the next. The list must hold at least one entry, since front() is read
        // before the check for an empty list.
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, answers]() mutable {
            auto* dialog = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget());
            // A dialog may still be on screen 25 ms after it was answered. The property marks it,
            // so one dialog uses up one answer and adds one entry to seen.
            if (!dialog || !dialog->isVisible() || dialog->property("answered").toBool()) return;
            dialog->setProperty("answered", true);
            auto* error = dialog->findChild<QLabel*>("errorLabel");
            auto* edit = dialog->findChild<QLineEdit*>("passwordEdit");
            seen.push_back({error->isVisible() ? error->text() : QString(), edit->accessibleName()});
            const QString answer = answers.front();
            answers.pop_front();
            if (answer.isEmpty()) {
                QTest::keyClick(edit, Qt::Key_Escape);
            } else {
                QTest::keyClicks(edit, answer);
                QTest::mouseClick(dialog->findChild<QPushButton*>("okButton"), Qt::LeftButton);
            }
            // The timer is still inside its own timeout signal here, so it is deleted later from
            // the event loop and not on the spot.
            if (answers.empty()) timer->deleteLater();
        });
        timer->start(25);
    }
};

TEST_F(LockedStore, AWrongPasswordAsksAgainAndTheRightOneLists) {
    DemoOptions o;
    o.layout = DemoLayout::Store;
    o.albums = 3;
    // lockedAlbum is an album's index, so -1 matches none and the store's own password is the one
    // thing left to ask for.
    o.lockedAlbum = -1;
    o.storePassword = "1234";
    open(&o);
    answerPasswordDialogs({"4321", "1234"});
    QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return stage() == U(u"获取相册列表完成，共3个"); })) << stage().toStdString();
    EXPECT_EQ(ui().albumGrid->rowCount(), 3);
    // "4321" opens a second dialog and "1234" ends the asking. The first dialog must show no error
    // yet, the second the wrong password text.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].error, QString());
    EXPECT_EQ(seen[1].error, U(u"密码错误"));
    EXPECT_EQ(seen[0].fieldName, U(u"此主页已加密，请输入密码"));
}

TEST_F(LockedStore, CancelEndsTheListingSayingTheStoreIsLocked) {
    DemoOptions o;
    o.layout = DemoLayout::Store;
    o.albums = 3;
    o.lockedAlbum = -1;
    o.storePassword = "1234";
    open(&o);
    answerPasswordDialogs({""});
    QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return stage() == U(u"获取相册列表完成，共0个"); })) << stage().toStdString();
    // The detail line is waited for separately, as it need not be filled at the moment the stage
    // line changes.
    EXPECT_TRUE(waitFor([&] { return ui().detailLine->text() == U(u"此主页已加密"); }))
        << ui().detailLine->text().toStdString();
    listingOver();
    // One entry means that Cancel was taken as final and the password was not asked for again.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // no notice about anything else
    EXPECT_EQ(ui().albumGrid->rowCount(), 0);
    EXPECT_EQ(ui().getAlbumsButton->text(), U(u"获取相册"));
}

} // namespace
