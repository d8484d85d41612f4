#include "download/PictureNaming.h"

#include "core/AlbumList.h"
#include "download/NameEscapes.h"
#include "settings/DownloadOptions.h"
#include "text/CleanFileName.h"
#include "text/TextScan.h"

#include <QStringList>

namespace {

constexpr int kNumberingReserve = 12;   // room for "(k)" after a cut name
constexpr qsizetype kMinNameChars = 10; // a deep folder still leaves a name of this many characters

} // namespace

bool HasPictureExtension(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0) return false;
    static const QStringList known = {".jpeg", ".jpg", ".bmp", ".gif", ".png", ".tif"};
    return known.contains(fileName.mid(dot).toLower());
}

bool NamingUsesTotals(const NamingRules& rules) {
    for (const QString& text : {rules.prefix, rules.suffix})
        if (text.contains(QLatin1String("?6")) || text.contains(QLatin1String("?7"))) return true;
    return false;
}

QString ComposePictureName(const Picture& picture, int number, const NamingInputs& in) {
    const NamingRules& rules = in.rules;
    const AlbumRecord& album = in.album;
    const QString numberText = QString::number(number);
    QString base;
    if (rules.nameMode == NameMode::Description) {
        base = picture.nameText;
        CleanFileName(base, false);
        if (base.isEmpty()) base = album.name;
    } else if (rules.nameMode == NameMode::Address && picture.address.lastIndexOf(u'/') > 0) {
        base = picture.address.mid(picture.address.lastIndexOf(u'/') + 1);
    } else {
        base = numberText;
    }
    QString name = rules.prefix + base + rules.suffix;
    ReplaceEscape(name, 1, album.name);
    ReplaceEscape(name, 2, numberText);
    ReplaceEscape(name, 3, QString::number(album.listIndex + 1));
    ReplaceEscape(name, 4, QString::number(album.value4));
    ReplaceEscape(name, 5, QString::number(album.value5));
    ReplaceEscape(name, 6, QString::number(in.albumsChosen));
    ReplaceEscape(name, 7, QString::number(in.albumsListed));
    ReplaceEscape(name, 8, in.ownerFolder);
    ReplaceEscape(name, 9, QString::asprintf("%04d", album.listIndex + 1));
    ReplaceByLists(name, rules.find, rules.replace);
    CleanFileName(name, true);
    return name;
}

QString AlbumFileNames::choose(const QString& composed, const QString& extension, const QString& folder,
                               const QSet<QString>& planned,
                               const std::function<bool(const QString&)>& occupied) {
    QString name = composed;
    // Room so that the path stays near 250 characters, but never so little that the name is lost.
    const qsizetype room = std::max<qsizetype>(250 - folder.size(), kMinNameChars);
    if (name.size() > room) name.truncate(room);
    QString ext = extension;
    if (HasPictureExtension(name)) {
        const qsizetype dot = name.lastIndexOf(u'.');
        ext = name.mid(dot);
        name.truncate(dot);
    } else if (name.endsWith(ext, Qt::CaseInsensitive) && name.size() > ext.size()) {
        name.chop(ext.size()); // "x.webp" gets no second ".webp"
    }
    name = FitNameBytes(name, ext + QString(kNumberingReserve, u'x'));
    // Taken: by a picture of this album, or (with several albums in one folder) by one of an earlier album.
    const auto taken = [&](const QString& candidate) {
        return m_taken.contains(candidate.toCaseFolded()) ||
               planned.contains((folder + candidate).toCaseFolded()) || (occupied && occupied(candidate));
    };
    if (taken(name + ext)) {
        // Names are only ever added, so every number up to the last one given for this base is taken.
        unsigned& k = m_lastNumber[composed + QChar(0) + ext];
        do {
            const QString tail = QStringLiteral("(%1)").arg(++k);
            name = FitNameBytes(composed, tail + ext) + tail;
        } while (taken(name + ext));
    }
    return name + ext;
}

void AlbumFileNames::keep(const QString& fileName, const QString& folder, QSet<QString>& planned) {
    m_taken.insert(fileName.toCaseFolded());
    planned.insert((folder + fileName).toCaseFolded());
}
