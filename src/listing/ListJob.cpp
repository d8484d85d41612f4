#include "listing/ListJob.h"

#include "core/ListEvents.h"
#include "listing/ClassicAlbumList.h"
#include "listing/ListingProblems.h"
#include "listing/ListingRun.h"
#include "listing/StoreAlbumList.h"
#include "site/ClassicAddress.h"
#include "site/StoreAddress.h"
#include "text/FixedTexts.h"

#include <QCoreApplication>

QString BadAddressNotice() {
    return FixedTextOf(FixedText::BadAddress);
}

QString FetchFailedText(const QString& failure) {
    return QCoreApplication::translate("ListJob", "获取页面失败：") + failure;
}

QString PageFailedText(int page, const QString& failure) {
    return QCoreApplication::translate("ListJob", "获取第%1页失败：").arg(page) + failure;
}

QString StoppedAtBoundText(int page, const QString& why) {
    return QCoreApplication::translate("ListJob", "获取相册列表在第%1页后停止：").arg(page) + why;
}

Listing RunJob(const ListRequest& request, ListEvents& events, JobQuestions& questions, StopToken stop) {
    const QString address = request.address.trimmed();
    if (const QString problem = AddressProblem(address); !problem.isEmpty()) {
        events.notice(problem);
        Listing refused;
        refused.address = address;
        refused.addressRefused = true;
        return refused;
    }
    events.listingStarted();
    ListingRun run(request, events, questions, std::move(stop));
    StoreAddress store;
    QString failure;
    QString reason;
    if (ParseStoreAddress(address, store))
        reason = FetchStoreAlbumList(run, store, &failure);
    else
        FetchClassicAlbumList(run, NormaliseClassicAddress(ClassicListAddress(address)), &failure);
    const bool stopped = run.stopped();
    if (stopped) failure.clear(); // a stop is no failure of the site
    const int n = run.count();
    if (n == 0 && !reason.isEmpty()) {
        // The store said why (locked, suspended, removed): that, and no general notice.
        events.problem(reason);
    } else if (n == 0 && !stopped) {
        if (!failure.isEmpty()) events.problem(FetchFailedText(events.failureWords(failure)));
        events.detailedNotice(NothingFoundText(failure, events.failureWords(failure)), failure);
    }
    // The stage line says how the listing ended: a list cut short or nothing read is never "完成".
    QString stage;
    if (stopped)
        stage = QCoreApplication::translate("ListJob", "获取相册列表已终止，共%n个", nullptr, n);
    else if (!failure.isEmpty() && n > 0)
        stage = QCoreApplication::translate("ListJob", "获取相册列表未完成，共%n个", nullptr, n);
    else if (!failure.isEmpty())
        stage = QCoreApplication::translate("ListJob", "获取相册列表失败：") + events.failureWords(failure);
    else
        stage = QCoreApplication::translate("ListJob", "获取相册列表完成，共%n个", nullptr, n);
    events.stageChanged(stage);
    // A page that could not be read after others were: the list is cut short, and says so. No page failed
    // at the bound: the listing stopped there.
    if (n > 0 && !failure.isEmpty())
        events.problem(run.stoppedAtBound()
                           ? StoppedAtBoundText(run.lastPageRead(), failure)
                           : PageFailedText(run.lastPageRead() + 1, events.failureWords(failure)));

    Listing listing = run.finish(address);
    listing.failure = failure;
    listing.reason = reason;
    listing.stopped = stopped;
    events.listingEnded(listing);
    return listing;
}
