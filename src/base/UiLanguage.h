// The language of everything Norvale shows: English when the messages locale's language is English, Chinese
// otherwise (C and POSIX included). NORVALE_LANG ("zh" or "en") overrides the locale. Files Norvale writes
// never depend on it.
#pragma once

#include <QString>

class QCoreApplication;

enum class UiLanguage { Chinese, English };

// From the environment: NORVALE_LANG, else the first set of LC_ALL, LC_MESSAGES and LANG.
UiLanguage ChosenUiLanguage();

// The same rule on given values (empty means unset): a NORVALE_LANG that is neither zh nor en is ignored.
UiLanguage UiLanguageFrom(const QString& norvaleLang, const QString& lcAll, const QString& lcMessages,
                          const QString& lang);

// Replaces the translations installed by an earlier call with Norvale's own for the language and, for
// Chinese, Qt's (standard buttons, file dialog). False when one of them could not be loaded; the texts of
// the source are shown then.
bool InstallUiTranslations(QCoreApplication& app, UiLanguage language);
