#include "listing/ListJob.h"

#include "base/Config.h"
#include "core/AlbumList.h"
#include "core/JobHost.h"
#include "core/JobState.h"
#include "listing/ClassicAlbumList.h"
#include "listing/ListingProblems.h"
#include "listing/StoreAlbumList.h"
#include "site/ClassicAddress.h"
#include "site/StoreAddress.h"
#include "text/CleanFileName.h"
#include "text/FixedTexts.h"
#include "text/TextScan.h"

#include <QCoreApplication>

#include <system_error>

QString BadAddressNotice() {
    return FixedTextOf(FixedText::BadAddress);
}

QString FetchFailedText(const QString& failure) {
    return QCoreApplication::translate("ListJob", "获取页面失败：") + failure;
}

QString FinishFolderText(QString text) {
    CleanFileName(text, false);
    if (!text.isEmpty() && !text.endsWith(u'/')) text += u'/';
    return text;
}

int RunListJob(JobState& state, JobHost& host) {
    state.reloadExtSettings();
    state.m_nListType = LIST_TYPE_YUPOO;
    state.setOwnerDir(QString());
    state.setSubDir(QString());
    state.listCompleteLoaded = false;
    state.listComplete.clear();

    const QString address = host.addressText().trimmed();
    if (const QString problem = AddressProblem(address); !problem.isEmpty()) {
        host.message(problem);
        state.m_nListState = LIST_IDLE;
        return 0;
    }
    host.enterListingLook();
    StoreAddress store;
    const bool isStore = ParseStoreAddress(address, store);
    QString failure;
    QString reason;
    if (isStore)
        reason = ParseStoreAlbumList(state, host, store, &failure);
    else
        ParseClassicAlbumList(state, host, NormaliseClassicAddress(ClassicListAddress(address)), &failure);
    const bool stopped = state.m_nListState.load() == LIST_STOP;
    if (stopped) failure.clear(); // a stop is no failure of the site
    if (AlbumCount(state.m_pAlbumList) == 0 && !reason.isEmpty()) {
        // The store said why (locked, suspended, removed): that, and no general notice.
        host.showProblem(reason);
    } else if (AlbumCount(state.m_pAlbumList) == 0 && !stopped) {
        if (!failure.isEmpty()) host.showProblem(FetchFailedText(failure));
        host.message(NothingFoundText(failure));
    }
    // A page that could not be read after others were: the list is cut short, and says so.
    state.setListFailure(failure);

    state.setOwnerDir(FinishFolderText(state.ownerDir()));
    state.setSubDir(FinishFolderText(state.subDir()));
    host.finishAlbumRows();
    const int n = AlbumCount(state.m_pAlbumList);
    host.setAlbumCountCaption(QCoreApplication::translate("ListJob", "相册列表(共%n个)", nullptr, n));
    host.setStageText(stopped
                          ? QCoreApplication::translate("ListJob", "获取相册列表已终止，共%n个", nullptr, n)
                          : QCoreApplication::translate("ListJob", "获取相册列表完成，共%n个", nullptr, n));
    if (n > 0 && !failure.isEmpty()) host.showProblem(FetchFailedText(failure));
    host.leaveListingLook(n > 0);

    if (n > 0) {
        const QString typed = host.addressText().trimmed();
        if (state.settings.addHistory(HISTORY_URL, typed)) host.addAddressCompletion(typed);
    }
    // Last: a window joins an idle job's thread, so nothing may wait for the window after this.
    state.m_nListState = LIST_IDLE;
    return 0;
}

void StartOrStopListJob(JobState& state, JobHost& host) {
    if (state.m_bStarted.load() != 1) return;
    if (state.m_nListState.load() != LIST_IDLE) {
        state.requestListStop();
        return;
    }
    // The list stays until the address is accepted.
    if (const QString problem = AddressProblem(host.addressText().trimmed()); !problem.isEmpty()) {
        host.message(problem);
        return;
    }
    state.stopListFlag = 0;
    host.clearAlbumGrid();
    ClearAlbums(state.m_pAlbumList);
    state.m_nListState = LIST_RUNNING;
    state.m_nListType = LIST_TYPE_YUPOO;
    if (state.listThread.joinable()) state.listThread.join(); // the previous job has already ended
    try {
        state.listThread = std::thread([&state, &host] { RunListJob(state, host); });
    } catch (const std::system_error&) {
        host.message(QStringLiteral("Create thread:GetListFunc failed."));
        state.m_nListState = LIST_IDLE;
    }
}
