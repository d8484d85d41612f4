// The password dialog on its own: its texts as assistive technology reads them, OK only with a password,
// Escape and Cancel give none.
#include "ui/PasswordDialog.h"

#include "base/Utf16.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

TEST(PasswordDialog, TextsFieldAndButtons) {
    struct Case {
        QString error;
        bool errorShown;
    } cases[] = {{"", false}, {U(u"密码错误"), true}};
    for (const Case& c : cases) {
        PasswordDialog dialog(U(u"此主页已加密，请输入密码"), c.error);
        dialog.show();
        auto* prompt = dialog.findChild<QLabel*>("promptLabel");
        auto* edit = dialog.findChild<QLineEdit*>("passwordEdit");
        auto* error = dialog.findChild<QLabel*>("errorLabel");
        auto* ok = dialog.findChild<QPushButton*>("okButton");
        ASSERT_TRUE(prompt && edit && error && ok && dialog.findChild<QPushButton*>("cancelButton"));
        EXPECT_EQ(prompt->text(), U(u"此主页已加密，请输入密码"));
        EXPECT_EQ(edit->accessibleName(), prompt->text());
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(error->isVisible(), c.errorShown);
        EXPECT_EQ(error->text(), c.error);
        EXPECT_EQ(ok->text(), U(u"确定"));
        EXPECT_FALSE(ok->isEnabled()); // nothing typed yet
        QTest::keyClicks(edit, "pw");
        EXPECT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.password(), "pw");
    }
}

// Ask as a job's question runs it: typed and OK, or Escape.
TEST(PasswordDialog, AskGivesThePasswordOrNone) {
    for (const bool escape : {false, true}) {
        QTimer::singleShot(50, [escape] {
            auto* dialog = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            auto* edit = dialog->findChild<QLineEdit*>("passwordEdit");
            QTest::keyClicks(edit, "open sesame");
            QTest::keyClick(edit, escape ? Qt::Key_Escape : Qt::Key_Return);
        });
        QString password = "unchanged";
        EXPECT_EQ(PasswordDialog::Ask(nullptr, "prompt", QString(), password), !escape);
        EXPECT_EQ(password, escape ? "unchanged" : "open sesame");
    }
}

} // namespace
