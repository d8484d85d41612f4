// The naming step on arbitrary names and naming settings: every file name stays one valid name.
#include "download/Naming.h"
#include "FuzzInput.h"
#include "core/JobHost.h"
#include "core/JobState.h"
#include "download/DownloadJobState.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

class QuietHost : public JobHost {
public:
    void setStageText(const QString&) override {}
    void setDetailText(const QString&) override {}
    void setAlbumCountCaption(const QString&) override {}
    void showProgress(const DownloadProgress&, const QString&) override {}
    void showProblem(const QString&) override {}
    void albumFinished(const AlbumOutcome&) override {}
    bool message(const QString&, MessageKind, const QString&) override { return false; }
    void clearAlbumGrid() override {}
    void addAlbumRow(int) override {}
    void finishAlbumRows() override {}
    QList<int> selectedAlbums() override { return {}; }
    void enterListingLook() override {}
    void leaveListingLook(bool) override {}
    void enterDownloadLook() override {}
    void leaveDownloadLook() override {}
    QString addressText() override { return {}; }
    QString savePathText() override { return {}; }
    void addAddressCompletion(const QString&) override {}
    bool askPassword(const QString&, const QString&, QString&) override { return false; }
    int openLoginBrowserAndWait(const QString&) override { return 0; }
    void poolFinished(int, int) override {}
    void openFolder(const QString&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static JobState state(dir.path() + "/");
    static QuietHost host;
    static DownloadJobState job(state, host);
    const QStringList t = FuzzTexts(data, size, 8);
    state.m_nListType = 7;
    state.settings.modify([&](ST_SETTINGS& s) {
        ST_SAVESET& set = s.saveSet[7];
        SetFieldText(set.szPrefix, t[2], SAVESET_TEXT_MAX);
        SetFieldText(set.szSuffix, t[3], SAVESET_TEXT_MAX);
        SetFieldText(set.szFind, t[4], SAVESET_TEXT_MAX);
        SetFieldText(set.szReplace, t[5], SAVESET_TEXT_MAX);
        SetFieldText(set.szFolderPrefix, t[6], SAVESET_TEXT_MAX);
        set.nNameMode = size % 3;
        set.nFolderMode = (size / 3) % 2;
        set.wFlags = 0;
        return false; // no file writes per input
    });
    ClearAlbums(state.m_pAlbumList);
    AlbumRecord r;
    r.strName = t[7];
    AddAlbum(state.m_pAlbumList, r);
    job.picList = PicList{};
    job.jobFilePaths.clear();
    job.setAlbumFolder(dir.path() + "/");
    state.m_nDownState = DOWN_RUNNING;
    for (int i = 0; i < 3; ++i)
        AddPicture(job, t[0], t[1], "h", 0);
    const QString root = dir.path() + "/";
    FUZZ_CHECK(job.picList.albumFolder.startsWith(root));
    FUZZ_CHECK(!job.picList.albumFolder.mid(root.size()).chopped(1).contains(u'/'));
    for (const QString& name : job.picList.fileNames) {
        FUZZ_CHECK(!name.isEmpty() && !name.contains(u'/') && !name.contains(QChar(0)));
        FUZZ_CHECK(name.toUtf8().size() <= 255);
        FUZZ_CHECK(name != QLatin1String(".") && name != QLatin1String(".."));
    }
    return 0;
}
