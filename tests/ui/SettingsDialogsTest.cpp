// The settings dialogs on their own: the checks of their fields and what they store.
#include "AnswerNextBox.h"
#include "base/Utf16.h"
#include "settings/DownloadOptions.h"
#include "ui/DownloadSettingsDialog.h"
#include "ui/FileNameSettingsDialog.h"
#include "ui/ProxyDialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <tuple>

namespace {

// What is typed into the spin boxes: a value outside a field's range names the field and the range, and the
// limits stay as they were.
TEST(SettingsDialogs, AWrongValueNamesTheFieldAndItsRange) {
    struct Case {
        QString threads, timeout, minK, maxK;
        QString told; // empty: accepted
        DownloadLimits after;
    } cases[] = {
        {"0", "30", "0", "0", U(u"线程数须在1到15之间，请重新输入"), {5, 30, 1, 2}},
        {"5", "9", "0", "0", U(u"超时(秒)须在10到65535之间，请重新输入"), {5, 30, 1, 2}},
        {"", "30", "0", "0", U(u"线程数须在1到15之间，请重新输入"), {5, 30, 1, 2}},
        {"15", "10", "0", "0", {}, {15, 10, 0, 0}},
        {"16", "30", "0", "0", U(u"线程数须在1到15之间，请重新输入"), {5, 30, 1, 2}}, // typed as it is,
                                                                                      // answered
        {"99", "30", "0", "0", U(u"线程数须在1到15之间，请重新输入"), {5, 30, 1, 2}},
        {"5", "30", "500", "100", {}, {5, 30, 500, 100}},
    };
    {
        // A size of 0 is no limit, and the box says so.
        DownloadLimits limits{5, 30, 0, 0};
        DownloadSettingsDialog dialog(limits);
        EXPECT_EQ(dialog.findChild<QSpinBox*>("maxSizeSpin")->text(), U(u"不限"));
    }
    for (const Case& c : cases) {
        DownloadLimits limits{5, 30, 1, 2};
        DownloadSettingsDialog dialog(limits);
        dialog.show();
        const std::pair<const char*, QString> typed[] = {{"threadsSpin", c.threads},
                                                         {"timeoutSpin", c.timeout},
                                                         {"minSizeSpin", c.minK},
                                                         {"maxSizeSpin", c.maxK}};
        for (const auto& [name, text] : typed) {
            auto* spin = dialog.findChild<QSpinBox*>(name);
            spin->setFocus();
            spin->selectAll();
            QTest::keyClick(spin, Qt::Key_Delete);
            QTest::keyClicks(spin, text);
        }
        // Said at once, under the fields, before OK.
        auto* hint = dialog.findChild<QLabel*>("rangeHint");
        EXPECT_EQ(hint->isVisible(), !c.told.isEmpty() && !c.threads.isEmpty()) << c.threads.toStdString();
        QString shown;
        if (!c.told.isEmpty()) AnswerNextBox(QMessageBox::Ok, &shown);
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.told.isEmpty()) << c.threads.toStdString();
        EXPECT_EQ(shown, c.told) << c.threads.toStdString();
        EXPECT_EQ(std::tie(limits.minSizeK, limits.maxSizeK, limits.threads, limits.timeoutSec),
                  std::tie(c.after.minSizeK, c.after.maxSizeK, c.after.threads, c.after.timeoutSec))
            << c.threads.toStdString();
    }
}

// The streams ceiling: auto is the box's lowest value, named so; a number past 64 is answered on OK.
TEST(SettingsDialogs, TheStreamsCeilingIsAutoOrANumber) {
    const struct {
        const char* kept;
        const char* typed; // nothing: left as shown
        bool accepted;
        const char* stored;
    } cases[] = {{"auto", nullptr, true, "auto"}, {"", nullptr, true, "auto"}, {"32", nullptr, true, "32"},
                 {"auto", "12", true, "12"},      {"32", "0", true, "auto"},   {"32", "65", false, ""}};
    for (const auto& c : cases) {
        DownloadLimits limits{5, 30, 0, 0};
        DownloadSettingsDialog dialog(limits);
        dialog.setStreams(QString::fromLatin1(c.kept));
        auto* spin = dialog.findChild<QSpinBox*>("streamsSpin");
        EXPECT_EQ(spin->accessibleName(), dialog.findChild<QLabel*>("streamsLabel")->text());
        if (QString::fromLatin1(c.kept) != "32") EXPECT_EQ(spin->text(), U(u"自动"));
        dialog.show();
        if (c.typed) {
            spin->setFocus();
            spin->selectAll();
            QTest::keyClick(spin, Qt::Key_Delete);
            QTest::keyClicks(spin, QString::fromLatin1(c.typed));
        }
        QString shown;
        if (!c.accepted) AnswerNextBox(QMessageBox::Ok, &shown);
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.kept << c.typed;
        if (c.accepted)
            EXPECT_EQ(dialog.streams(), QString::fromLatin1(c.stored)) << c.kept << c.typed;
        else
            EXPECT_TRUE(shown.contains(U(u"并发流上限"))) << shown.toStdString();
    }
}

// The rate limit is written as curl writes a rate; anything else is answered on OK and nothing is taken.
TEST(SettingsDialogs, TheRateLimitIsARateOrNothing) {
    const struct {
        const char* typed;
        bool accepted;
        const char* stored;
    } cases[] = {{"200k", true, "200k"}, {"1.5M", true, "1536k"}, {"", true, "0"},
                 {"0", true, "0"},       {"fast", false, ""},     {"-5", false, ""}};
    for (const auto& c : cases) {
        DownloadLimits limits{5, 30, 0, 0};
        DownloadSettingsDialog dialog(limits);
        dialog.setLimitRate(QStringLiteral("64k"));
        EXPECT_EQ(dialog.findChild<QLineEdit*>("rateEdit")->text(), "64k");
        dialog.show();
        dialog.findChild<QLineEdit*>("rateEdit")->setText(QString::fromLatin1(c.typed));
        QString shown;
        if (!c.accepted) AnswerNextBox(QMessageBox::Ok, &shown);
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_EQ(dialog.limitRate(), QString::fromLatin1(c.stored)) << c.typed;
        } else {
            EXPECT_TRUE(shown.contains(U(u"限速"))) << shown.toStdString();
        }
    }
}

// The proxy dialog: an address with a password fills every box; what may be kept has no password; a proxy
// without a host is answered on OK.
TEST(SettingsDialogs, TheProxyIsKeptWithoutItsPassword) {
    ProxyDialog dialog;
    dialog.setAddress(QStringLiteral("socks5h://me:pa%3Ass@proxy.example:1081"));
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("proxyRadio")->isChecked());
    EXPECT_EQ(dialog.findChild<QLineEdit*>("passwordEdit")->text(), "pa:ss");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("passwordEdit")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.address(), "socks5h://me:pa%3Ass@proxy.example:1081");
    EXPECT_EQ(dialog.addressToKeep(), "socks5h://me@proxy.example:1081");

    dialog.setAddress(QString());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("systemRadio")->isChecked());
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("hostEdit")->isEnabled());
    EXPECT_TRUE(dialog.address().isEmpty());

    dialog.show();
    dialog.findChild<QRadioButton*>("proxyRadio")->setChecked(true);
    dialog.findChild<QLineEdit*>("hostEdit")->clear();
    QString shown;
    AnswerNextBox(QMessageBox::Ok, &shown);
    QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(shown, U(u"请填写代理的主机"));
}

TEST(SettingsDialogs, CancelAndEscapeLeaveTheSettings) {
    DownloadLimits limits{5, 30, 1, 2};
    DownloadSettingsDialog dialog(limits);
    dialog.show();
    dialog.findChild<QSpinBox*>("threadsSpin")->setValue(9);
    QTest::mouseClick(dialog.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.findChild<QPushButton*>("cancelButton")->text(), U(u"取消"));
    EXPECT_EQ(dialog.findChild<QPushButton*>("okButton")->text(), U(u"确定"));
    EXPECT_EQ(limits, (DownloadLimits{5, 30, 1, 2}));

    NamingRules names;
    FileNameSettingsDialog second(names);
    second.show();
    second.findChild<QLineEdit*>("prefixEdit")->setText("x");
    QTest::keyClick(&second, Qt::Key_Escape);
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(names.prefix, QString());
    EXPECT_EQ(names, NamingRules());
}

TEST(SettingsDialogs, TheFileNameDialogShowsALiveExample) {
    NamingRules rules;
    rules.nameMode = NameMode::Number;
    rules.albumFolders = true;
    FileNameSettingsDialog dialog(rules);
    dialog.show();
    auto* example = dialog.findChild<QLabel*>("exampleLine");
    EXPECT_EQ(example->text(), U(u"示例：春季新款/2.jpg"));
    QTest::keyClicks(dialog.findChild<QLineEdit*>("prefixEdit"), "?9_");
    EXPECT_EQ(example->text(), U(u"示例：春季新款/0003_2.jpg"));
    dialog.findChild<QRadioButton*>("folderNoneRadio")->click();
    EXPECT_EQ(example->text(), U(u"示例：0003_2.jpg"));
    // Characters a file name cannot hold are named, not dropped without a word.
    auto* suffix = dialog.findChild<QLineEdit*>("suffixEdit");
    QTest::keyClicks(suffix, "*x");
    EXPECT_EQ(example->text(), U(u"示例：0003_2x.jpg\n文件名中不能用的字符已去掉：*"));
    suffix->clear();
    // Typing stops at 38 characters, and the line under the fields says so.
    auto* limit = dialog.findChild<QLabel*>("limitLine");
    EXPECT_EQ(limit->text(), U(u"每项最多38个字符"));
    QTest::keyClicks(suffix, QString(50, 'y'));
    EXPECT_EQ(suffix->text(), QString(38, 'y'));
    EXPECT_EQ(limit->text(), U(u"每项最多38个字符，已达上限"));
    EXPECT_FALSE(FileNameSettingsDialog::EscapesHelpText().contains(U(u"未定义")));
}

TEST(SettingsDialogs, FileNameDialogCutsTextsAndKeepsUntouchedRules) {
    NamingRules rules;
    rules.prefix = QStringLiteral("p_");
    rules.find = QStringLiteral("a|b");
    rules.replace = QStringLiteral("c|d");
    rules.nameMode = NameMode::Address;
    rules.albumFolders = false;
    const NamingRules before = rules;
    {
        FileNameSettingsDialog dialog(rules);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(rules, before);

    FileNameSettingsDialog dialog(rules);
    dialog.show();
    dialog.findChild<QLineEdit*>("prefixEdit")->setText(QString(50, 'x'));
    dialog.findChild<QRadioButton*>("nameByNumberRadio")->click();
    dialog.findChild<QRadioButton*>("folderByAlbumRadio")->click();
    QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    EXPECT_EQ(rules.prefix, QString(38, 'x'));
    EXPECT_EQ(rules.nameMode, NameMode::Number);
    EXPECT_TRUE(rules.albumFolders);

    QString help;
    AnswerNextBox(QMessageBox::Ok, &help);
    emit dialog.findChild<QLabel*>("escapesLink")->linkActivated("#escapes");
    EXPECT_EQ(help, FileNameSettingsDialog::EscapesHelpText());
    EXPECT_TRUE(help.startsWith(U(u"设置前后缀，可以在图片本来的文件名前后加上指定的字符\n")));
    EXPECT_TRUE(help.endsWith(U(u"?9:相册在列表中的序号(格式为：0001,0002,0003...)")));
}

} // namespace
