/*
 * Decides between English and Chinese from locale strings and loads the matching translation files
 * into the application. UiLanguageFrom holds the rule on plain values, and ChosenUiLanguage feeds
 * it the environment. InstallUiTranslations deletes the translators it tagged earlier before
 * Install adds new ones. The application object owns them and is the only place they are
 * remembered.
 */
#include "base/UiLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Object name put on each translator, by which a later InstallUiTranslations finds the ones to
// replace.
const char* const kTranslatorName = "norvale-ui-translation";

// "en_US.UTF-8", "en", "zh_CN@x": the language is what comes before "_", "." and "@".
QString LanguageOf(const QString& locale) {
    qsizetype end = locale.size();
    for (const QChar stop : {u'_', u'.', u'@'}) {
        // The earliest separator wins: "zh_CN.UTF-8" has "_" at 2 and "." at 5, so end stays 2.
        const qsizetype at = locale.indexOf(stop);
        if (at >= 0 && at < end) end = at;
    }
    return locale.left(end).toLower();
}

// Installed translations first (a packaged update wins), then the ones built into the program.
QStringList TranslationDirs() {
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/../share/norvale/translations"),
            QStringLiteral(":/translations")};
}

bool Install(QCoreApplication& app, const QString& name, const QStringList& dirs) {
    auto* translator = new QTranslator(&app);
    translator->setObjectName(QLatin1String(kTranslatorName));
    for (const QString& dir : dirs) {
        if (translator->load(name, dir)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    // No folder had the file, so no unused translator stays behind as a child of app.
    delete translator;
    return false;
}

} // namespace

UiLanguage UiLanguageFrom(const QString& norvaleLang, const QString& lcAll, const QString& lcMessages,
                          const QString& lang) {
    const QString chosen = LanguageOf(norvaleLang.trimmed());
    if (chosen == QLatin1String("en")) return UiLanguage::English;
    if (chosen == QLatin1String("zh")) return UiLanguage::Chinese;
    // The first value set decides alone: LC_ALL "C" gives Chinese even when LANG is "en_US".
    for (const QString& locale : {lcAll, lcMessages, lang})
        if (!locale.isEmpty())
            return LanguageOf(locale) == QLatin1String("en") ? UiLanguage::English : UiLanguage::Chinese;
    return UiLanguage::Chinese;
}

UiLanguage ChosenUiLanguage() {
    return UiLanguageFrom(qEnvironmentVariable("NORVALE_LANG"), qEnvironmentVariable("LC_ALL"),
                          qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG"));
}

bool InstallUiTranslations(QCoreApplication& app, UiLanguage language) {
    // A translator removes itself from the application when deleted.
    for (QTranslator* old :
         app.findChildren<QTranslator*>(QLatin1String(kTranslatorName), Qt::FindDirectChildrenOnly))
        delete old;
    if (language == UiLanguage::English) {
        const bool own = Install(app, QStringLiteral("norvale_en"), TranslationDirs());
        // Install stands left of && so that it runs even when the first file failed to load.
        return Install(app, QStringLiteral("norvale_cli_en"), TranslationDirs()) && own;
    }
    const bool own = Install(app, QStringLiteral("norvale_zh_CN"), TranslationDirs());
    const bool qt =
        Install(app, QStringLiteral("qtbase_zh_CN"), {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
    return own && qt;
}
