// The naming step on arbitrary names and naming rules: every file name stays one valid name inside its
// album's folder.
#include "FuzzInput.h"
#include "core/AlbumList.h"
#include "download/AlbumFolder.h"
#include "download/PictureNaming.h"
#include "settings/DownloadOptions.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QStringList t = FuzzTexts(data, size, 8);
    NamingRules rules;
    rules.prefix = t[2].left(NamingRules::kTextChars);
    rules.suffix = t[3].left(NamingRules::kTextChars);
    rules.find = t[4].left(NamingRules::kTextChars);
    rules.replace = t[5].left(NamingRules::kTextChars);
    rules.folderPrefix = t[6].left(NamingRules::kTextChars);
    // The input's length picks the options: 7 bytes give mode 1, and 7 / 3 = 2 is even, so album
    // folders are on.
    rules.nameMode = static_cast<NameMode>(size % 3);
    rules.albumFolders = (size / 3) % 2 == 0;

    AlbumList list;
    AlbumRecord r;
    r.name = t[7];
    AddAlbum(list, r);
    const QString root = dir.path() + "/";
    const QString folderName = AlbumFolderNames(list.records, rules).value(0);
    // An empty folder name means the files go straight into the root, so no second slash is added.
    const QString folder = folderName.isEmpty() ? root : root + folderName + u'/';
    FUZZ_CHECK(!folderName.contains(u'/') && folderName != QLatin1String(".") &&
               folderName != QLatin1String(".."));

    AlbumFileNames names;
    QSet<QString> planned;
    const NamingInputs inputs{rules, list.records[0], 1, 1, QStringLiteral("owner/")};
    // The same address and text go in three times, so later rounds meet the names kept before.
    // keep() must follow choose() in each round for the next one to see its name.
    for (int i = 0; i < 3; ++i) {
        Picture p;
        p.address = t[0];
        p.nameText = t[1];
        const QString name = names.choose(ComposePictureName(p, i + 1, inputs), p.extension, folder, planned);
        names.keep(name, folder, planned);
        FUZZ_CHECK(!name.isEmpty() && !name.contains(u'/') && !name.contains(QChar(0)));
        // The limit is in UTF-8 bytes, as Linux file systems count it: 85 Chinese characters of
        // three bytes each already fill it.
        FUZZ_CHECK(name.toUtf8().size() <= 255);
        FUZZ_CHECK(name != QLatin1String(".") && name != QLatin1String(".."));
    }
    return 0;
}
