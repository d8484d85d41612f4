// The member folder's record with the texts a site's pages put into it (album ids, titles, folder and file
// names, photo keys) and the first bytes of a downloaded file: what goes in comes back as it was (a folder or
// file name that is a path comes back as absent), and no text changes what a statement does.
#include "FuzzInput.h"
#include "core/MemberRecord.h"
#include "download/MediaType.h"

#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static MemberRecord record(dir.path() + "/");
    static const bool opened = record.open(true);
    FUZZ_CHECK(opened);
    MediaTypeOf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QStringList t = FuzzTexts(data, size, 5);
    const QString album = t[0], title = t[1], folder = t[2], key = t[3], name = t[4];
    record.noteListed(album, title, 3, 1);
    record.bindFolder(album, folder);
    record.recordFile(album, {key, name, int64_t(size), QStringLiteral("jpeg")});
    // A name that is a path comes back as absent, never as a path.
    const std::optional<QString> bound = record.folderOf(album);
    if (IsPlainRecordedName(folder, true))
        FUZZ_CHECK(bound == folder);
    else
        FUZZ_CHECK(!bound);
    const std::optional<RecordedFile> back = record.fileOf(album, key);
    if (IsPlainRecordedName(name, false))
        FUZZ_CHECK(back && back->fileName == name && back->bytes == int64_t(size));
    else
        FUZZ_CHECK(!back);
    // The name is this picture's: taken for any other album of the folder.
    FUZZ_CHECK(record.nameTakenByOther(folder, name, album + u'x', key));
    record.setState(album, AlbumState::Complete, 1);
    FUZZ_CHECK(record.completeAlbums().contains(album));
    return 0;
}
