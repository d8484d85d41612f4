// The settings dialogs on their own: the checks of their fields and what they store.
#include "AnswerNextBox.h"
#include "base/Utf16.h"
#include "settings/Settings.h"
#include "ui/DownloadSettingsDialog.h"
#include "ui/FileNameSettingsDialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>
#include <tuple>

namespace {

TEST(SettingsDialogs, DownloadParametersAreCheckedAsTheDialogDoes) {
    struct Case {
        QString threads, timeout, minK, maxK;
        bool accepted;
        ST_DOWNSET after;
    } cases[] = {
        {"0", "30", "0", "0", false, {1, 2, 5, 30}},
        {"16", "30", "0", "0", false, {1, 2, 5, 30}},
        {"abc", "30", "0", "0", false, {1, 2, 5, 30}},
        {"5", "9", "0", "0", false, {1, 2, 5, 30}},
        {"15", "10", "0", "0", true, {0, 0, 15, 10}},
        {"65541", "30", "0", "0", true, {0, 0, 5, 30}}, // low 16 bits
        {"5", "30", "500", "100", true, {500, 100, 5, 30}},
    };
    for (const Case& c : cases) {
        ST_DOWNSET slot{1, 2, 5, 30};
        DownloadSettingsDialog dialog(slot);
        dialog.findChild<QLineEdit*>("threadsEdit")->setText(c.threads);
        dialog.findChild<QLineEdit*>("timeoutEdit")->setText(c.timeout);
        dialog.findChild<QLineEdit*>("minSizeEdit")->setText(c.minK);
        dialog.findChild<QLineEdit*>("maxSizeEdit")->setText(c.maxK);
        QString shown;
        if (!c.accepted) AnswerNextBox(QMessageBox::Ok, &shown);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.threads.toStdString();
        EXPECT_EQ(shown, c.accepted ? QString() : U(u"参数错误")) << c.threads.toStdString();
        EXPECT_EQ(std::tie(slot.nMinSizeK, slot.nMaxSizeK, slot.nThreads, slot.nTimeout),
                  std::tie(c.after.nMinSizeK, c.after.nMaxSizeK, c.after.nThreads, c.after.nTimeout))
            << c.threads.toStdString();
    }
}

TEST(SettingsDialogs, FileNameDialogCutsTextsAndKeepsAnUntouchedSlot) {
    ST_SAVESET slot{};
    SetFieldText(slot.szPrefix, QStringLiteral("p_"));
    slot.nNameMode = 2;
    slot.nFolderMode = 1;
    slot.wFlags = SSF_FIX_ORDER;
    const ST_SAVESET before = slot;
    {
        FileNameSettingsDialog dialog(slot);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    }
    EXPECT_EQ(std::memcmp(&slot, &before, sizeof slot), 0);

    FileNameSettingsDialog dialog(slot);
    dialog.show();
    dialog.findChild<QLineEdit*>("prefixEdit")->setText(QString(50, 'x'));
    dialog.findChild<QRadioButton*>("nameByNumberRadio")->click();
    dialog.findChild<QRadioButton*>("folderByAlbumRadio")->click();
    QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    EXPECT_EQ(FieldText(slot.szPrefix), QString(38, 'x'));
    EXPECT_EQ(slot.nNameMode, 1);
    EXPECT_EQ(slot.nFolderMode, 0);

    QString help;
    AnswerNextBox(QMessageBox::Ok, &help);
    emit dialog.findChild<QLabel*>("escapesLink")->linkActivated("#escapes");
    EXPECT_EQ(help, FileNameSettingsDialog::EscapesHelpText());
    EXPECT_TRUE(help.startsWith(U(u"设置前后缀，可以在图片本来的文件名前后加上指定的字符\n")));
    EXPECT_TRUE(help.endsWith(U(u"?9:相册在列表中的序号(格式为：0001,0002,0003...)")));
}

} // namespace
