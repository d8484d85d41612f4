#include "download/Naming.h"

#include "base/AtomicFile.h"
#include "base/FileDescriptor.h"
#include "core/AlbumList.h"
#include "core/JobHost.h"
#include "core/JobState.h"
#include "download/AlbumFolder.h"
#include "download/DownloadJobState.h"
#include "download/NameEscapes.h"
#include "text/CleanFileName.h"
#include "text/CodePages.h"
#include "text/TextScan.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>

namespace {

constexpr int kNumberingReserve = 12;   // room for "(k)" after a cut name
constexpr qsizetype kMinNameChars = 10; // a deep folder still leaves a name of this many characters

// The file is made new through a rename, so a link in its place is replaced, never written through;
// later lines are appended to that file only (a link put there meanwhile is refused).
void AppendNameLine(const QString& path, const QString& nameText, bool first) {
    const QString line = nameText + QStringLiteral("\r\n");
    const QByteArray bytes(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
    if (first) {
        WriteFileAtomically(path, QByteArray("\xFF\xFE", 2) + bytes, 0666, true);
        return;
    }
    const UniqueFd fd(
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
    if (fd.valid()) WriteAll(fd.get(), bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace

bool HasPictureExtension(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0) return false;
    static const QStringList known = {".jpeg", ".jpg", ".bmp", ".gif", ".png", ".tif"};
    return known.contains(fileName.mid(dot).toLower());
}

int FindFileName(const PicList& pics, const QString& fileName) {
    const QStringList& names = pics.fileNames;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].size() == fileName.size() && names[i].compare(fileName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void AddPicture(DownloadJobState& job, const QString& address, const QString& nameText,
                const QString& headerLines, int albumIndex, const QString& extension) {
    JobState& state = job.state;
    PicList& pics = job.picList;
    const AlbumRecord r = AlbumAt(state.m_pAlbumList, albumIndex);
    const ST_SAVESET set = state.settings.snapshot().saveSet[state.m_nListType.load()];
    const qsizetype n = pics.addresses.size();
    const QString number = QString::number(n + 1);

    QString base;
    if (set.nNameMode == 0) {
        base = nameText;
        CleanFileName(base, false);
        if (base.isEmpty()) base = r.strName;
    } else if (set.nNameMode == 2 && address.lastIndexOf(u'/') > 0) {
        base = address.mid(address.lastIndexOf(u'/') + 1);
    } else {
        base = number;
    }

    QString name = FieldText(set.szPrefix) + base + FieldText(set.szSuffix);
    int selected = 0;
    {
        std::lock_guard guard(state.m_pAlbumList.lock);
        selected = state.m_pAlbumList.nSelected;
    }
    ReplaceEscape(name, 1, r.strName);
    ReplaceEscape(name, 2, number);
    ReplaceEscape(name, 3, QString::number(r.nListIndex + 1));
    ReplaceEscape(name, 4, QString::number(r.nValue4));
    ReplaceEscape(name, 5, QString::number(r.nValue5));
    ReplaceEscape(name, 6, QString::number(selected));
    ReplaceEscape(name, 7, QString::number(AlbumCount(state.m_pAlbumList)));
    ReplaceEscape(name, 8, state.ownerDir());
    ReplaceEscape(name, 9, QString::asprintf("%04d", r.nListIndex + 1));
    ReplaceByLists(name, FieldText(set.szFind), FieldText(set.szReplace));
    CleanFileName(name, true);
    const QString numberingBase = name;

    if (n == 0) PrepareAlbumFolder(job, r, set); // the album's first picture: its folder is made now

    // Room so that the path stays near 250 characters, but never so little that the name is lost.
    const qsizetype room = std::max<qsizetype>(250 - pics.albumFolder.size(), kMinNameChars);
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
        return pics.takenNames.contains(candidate.toCaseFolded()) ||
               job.jobFilePaths.contains((pics.albumFolder + candidate).toCaseFolded());
    };
    if (taken(name + ext)) {
        // Names are only ever added, so every number up to the last one given for this base is taken.
        unsigned& k = pics.lastNumber[numberingBase + QChar(0) + ext];
        do {
            const QString tail = QStringLiteral("(%1)").arg(++k);
            name = FitNameBytes(numberingBase, tail + ext) + tail;
        } while (taken(name + ext));
    }
    const QString fileName = name + ext;

    if ((set.wFlags & SSF_SKIP_KNOWN) && address == state.lastNewest()) {
        uint8_t running = DOWN_RUNNING; // a stop that came meanwhile stays
        state.m_nDownState.compare_exchange_strong(running, DOWN_ALBUM_DONE);
        return;
    }
    pics.addresses.append(address);
    pics.fileNames.append(fileName);
    pics.takenNames.insert(fileName.toCaseFolded());
    job.jobFilePaths.insert((pics.albumFolder + fileName).toCaseFolded());
    pics.headerLines.append(headerLines);
    ++job.picturesFound;
    const int found = static_cast<int>(pics.addresses.size());
    job.host.showProgress(job.progress(DownloadProgress::Step::PictureFound, found),
                          QCoreApplication::translate("Naming", "已获取到%n张图片信息", nullptr, found));

    if (set.wFlags & SSF_NAME_FILE)
        AppendNameLine(pics.albumFolder + FitNameBytes(r.strName, QStringLiteral(".txt")) +
                           QStringLiteral(".txt"),
                       nameText, pics.addresses.size() < 2);
}

bool WritePicListFile(const PicList& pics, const QString& path) {
    QByteArray bytes;
    for (const QString& a : pics.addresses)
        bytes += WideToGbk(a) + "\r\n";
    return WriteFileAtomically(path, bytes, 0666, true);
}

namespace {

// A page could put a line break into an address; in this file that would be an option of its own.
QByteArray OneLine(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c.category() != QChar::Other_Control) out += c;
    return out.trimmed().toUtf8();
}

} // namespace

bool WriteAria2InputFile(const PicList& pics, const QString& path) {
    QByteArray bytes;
    const QString referer = QStringLiteral("Referer:");
    for (qsizetype i = 0; i < pics.addresses.size(); ++i) {
        const QStringList addresses = pics.addresses[i].split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QByteArrayList uris;
        for (const QString& a : addresses)
            uris.append(OneLine(a));
        bytes += uris.join('\t') + '\n';
        const QString headers = i < pics.headerLines.size() ? pics.headerLines[i] : QString();
        for (const QString& header : headers.split(QStringLiteral("\r\n")))
            if (header.startsWith(referer, Qt::CaseInsensitive)) {
                bytes += "  referer=" + OneLine(header.mid(referer.size())) + '\n';
                break;
            }
        bytes += "  out=" + OneLine(pics.fileNames[i]) + '\n';
    }
    return WriteFileAtomically(path, bytes, 0666, true);
}
