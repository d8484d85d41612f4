/*
 * Checks how the interface language is picked from four locale settings and how its translations
 * are put into a running application. The choice is tested from a table: each row's four strings
 * go straight to UiLanguageFrom(), so the environment of the test run plays no part. The
 * installing test goes from English to Chinese and back on one QCoreApplication, so each step must
 * also undo the one before.
 */
#include "base/UiLanguage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

struct LanguageCase {
    const char *norvaleLang, *lcAll, *lcMessages, *lang;
    UiLanguage expected;
};

// The first locale setting that is given decides, even when it names no language: "C" in LC_ALL
// gives Chinese although LANG is English. NORVALE_LANG differs, as an unknown value there is
// passed over.
const LanguageCase kLanguageCases[] = {
    {"", "", "", "", UiLanguage::Chinese},                         // nothing set
    {"", "", "", "en_US.UTF-8", UiLanguage::English},              // an English desktop
    {"", "", "", "en", UiLanguage::English},                       //
    {"", "", "", "C.UTF-8", UiLanguage::Chinese},                  // C and POSIX are not English
    {"", "", "", "POSIX", UiLanguage::Chinese},                    //
    {"", "", "", "de_DE.UTF-8", UiLanguage::Chinese},              // any other language
    {"", "", "", "eng", UiLanguage::Chinese},                      // not the language "en"
    {"", "C", "", "en_US.UTF-8", UiLanguage::Chinese},             // LC_ALL wins over LANG
    {"", "", "en_GB.UTF-8", "zh_CN.UTF-8", UiLanguage::English},   // LC_MESSAGES wins over LANG
    {"", "zh_CN.UTF-8", "en_GB.UTF-8", "", UiLanguage::Chinese},   // LC_ALL wins over LC_MESSAGES
    {"zh", "en_US.UTF-8", "", "en_US.UTF-8", UiLanguage::Chinese}, // NORVALE_LANG wins
    {"en", "", "", "C.UTF-8", UiLanguage::English},                //
    {"EN", "", "", "", UiLanguage::English},                       // any case
    {"fr", "", "", "en_US.UTF-8", UiLanguage::English},            // an unknown NORVALE_LANG is ignored
};

} // namespace

TEST(UiLanguage, FollowsTheMessagesLocale) {
    for (const LanguageCase& c : kLanguageCases)
        EXPECT_EQ(UiLanguageFrom(c.norvaleLang, c.lcAll, c.lcMessages, c.lang), c.expected)
            << "NORVALE_LANG=" << c.norvaleLang << " LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages
            << " LANG=" << c.lang;
}

TEST(UiLanguage, InstallsOneLanguageAtATime) {
    // QCoreApplication keeps references to argc and argv, so they are declared before it and
    // outlive it.
    int argc = 1;
    char name[] = "base_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // The Chinese text is the lookup key. Without a translation it would come back itself, with n
    // in place of %n.
    const auto finished = [](int n) {
        return QCoreApplication::translate("ListJob", "获取相册列表完成，共%n个", nullptr, n);
    };
    // This text belongs to Qt. It comes back unchanged when no installed translator knows it,
    // which is how the test tells whether Qt's Chinese texts are in place.
    const auto qtYes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };

    ASSERT_TRUE(InstallUiTranslations(app, UiLanguage::English));
    EXPECT_EQ(finished(1), "Listing finished, 1 album");
    EXPECT_EQ(finished(3), "Listing finished, 3 albums");
    EXPECT_EQ(QCoreApplication::translate("CliText", "invalid value"), "invalid value");
    EXPECT_EQ(QCoreApplication::translate("CliText", "%n videos", nullptr, 1), "1 video"); // English plurals
    EXPECT_EQ(qtYes(), "&Yes");

    ASSERT_TRUE(InstallUiTranslations(app, UiLanguage::Chinese));
    EXPECT_EQ(finished(3), QString::fromUtf16(u"获取相册列表完成，共3个")); // the English one is gone
    EXPECT_EQ(QCoreApplication::translate("CliText", "invalid value"), QString::fromUtf16(u"参数错误"));
    EXPECT_NE(qtYes(), "&Yes"); // Qt's own buttons follow

    // Going back to English must remove Qt's Chinese texts as well, or "&Yes" would still come
    // back translated.
    ASSERT_TRUE(InstallUiTranslations(app, UiLanguage::English));
    EXPECT_EQ(qtYes(), "&Yes");
}
