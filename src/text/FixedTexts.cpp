#include "text/FixedTexts.h"

#include "base/Config.h"
#include "base/Utf16.h"
#include "base/Version.h"
#include "text/HiddenText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <iterator>

namespace {

// Cipher texts under the default key text (norvale-encipher prints them).
const char* const kTexts[] = {
    "6423417025724E617D5D037C747F7B42553F343C232E732E286C4233432522703B633E255A3D41145569286C3C532D322A2A0D56"
    "4E"
    "572A6D6C6C",
    "B1CE90CE8DCE89CE9ECE93CE9ACEF00D630D23095C1A42505E52545C7A607F30315F6F581F56652C7D3C332A31",
    "B1CE90CE8DCE89CE9ECE93CE9ACE73724A1A5902512E28624D6D512C55104A4B242E2C53663C4461607C5149484F67365F6A5A5"
    "01D4737282E243539",
    "767B476D56784F2D002E79580B66182D20245A68452D02764149AAFAF8B1E0ABB5FDBD212151206736496745611B7C523A2F065"
    "B7A3D6A1D1D7E207C674B7D",
    "767B42414A495B0079741A4C173F1A6B512258524742675A5C7D3873",
};

// Names under which the translations of the texts above are kept, in the same order: the plain texts
// themselves stay out of the sources.
const char* const kTextNames[] = {
    QT_TRANSLATE_NOOP("FixedText", "TopNotice"),       QT_TRANSLATE_NOOP("FixedText", "SplashText"),
    QT_TRANSLATE_NOOP("FixedText", "AboutLine"),       QT_TRANSLATE_NOOP("FixedText", "BadAddress"),
    QT_TRANSLATE_NOOP("FixedText", "NoAlbumSelected"),
};
static_assert(std::size(kTextNames) == std::size(kTexts));

// The English notes' file name is the translation of the Chinese notes' one.
[[maybe_unused]] const char* const kUsageNotesName = QT_TRANSLATE_NOOP("UsageNotes", "usage.html");

const char* const kHelpPages[] = {
    "C4E3ECEEFBBD9ACDA4A599CCEFE9B59ECEA99ACE",
    "C4E3ECEEFBBD9ACDA4A599CCEFEDB3FBBDEEEAE7F9E3",
    "C4E3ECEEFBBD9ACDA4A599CCEFFAA3FBAAF8E2EBFC",
    "C4E3ECEEFBBD9ACDA4A599CCEFFAAF9ECDABB7F7E7F8FCE0",
};

// The usage notes beside the program (build tree), or installed under share/norvale.
QString UsageNotesFile(const QString& fileName) {
    QStringList places;
    if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        places << dir + QStringLiteral("/") + fileName
               << dir + QStringLiteral("/../share/norvale/") + fileName;
    }
    const QString found =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("norvale/") + fileName);
    if (!found.isEmpty()) places << found;
    for (const QString& p : places)
        if (QFileInfo(p).isFile()) return QFileInfo(p).canonicalFilePath();
    return {};
}

} // namespace

QString FixedTextOf(FixedText which) {
    const int i = static_cast<int>(which);
    const QString translated = QCoreApplication::translate("FixedText", kTextNames[i]);
    if (translated != QLatin1String(kTextNames[i])) return translated;
    return DecipherText(QString::fromLatin1(kTexts[i]));
}

QString VersionLine() {
    return U(u"版本号：") + QStringLiteral(NORVALE_VERSION);
}

QString ShownVersionLine() {
    return QCoreApplication::translate("FixedText", "版本号：") + QStringLiteral(NORVALE_VERSION);
}

bool IsOpenableAddress(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           (scheme == QLatin1String("file") && url.isLocalFile());
}

QUrl HelpPageAddress(HelpPage which) {
    const int i = static_cast<int>(which);
    const QStringList custom = Config::Value("NORVALE_HELP_PAGES", QString()).split(u'|');
    QUrl url;
    if (custom.size() == 4 && !custom[i].trimmed().isEmpty()) {
        url = QUrl(custom[i].trimmed());
    } else {
        const QString page = DecipherText(QString::fromLatin1(kHelpPages[i])); // "file#section"
        // The notes in the interface's language where they exist (their name is translated), else the
        // Chinese.
        const QString name = page.section(u'#', 0, 0);
        QString file = UsageNotesFile(QCoreApplication::translate("UsageNotes", name.toUtf8().constData()));
        if (file.isEmpty()) file = UsageNotesFile(name);
        if (file.isEmpty()) return {};
        url = QUrl::fromLocalFile(file);
        url.setFragment(page.section(u'#', 1));
    }
    return IsOpenableAddress(url) ? url : QUrl();
}
