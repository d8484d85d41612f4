#include "download/DownloadJob.h"

#include "core/DownloadEvents.h"
#include "core/JobQuestions.h"
#include "core/MemberRecord.h"
#include "download/AlbumCollector.h"
#include "download/AlbumFeed.h"
#include "download/ClassicAlbumPictures.h"
#include "download/DownloadContext.h"
#include "download/DownloadLists.h"
#include "download/DownloadPool.h"
#include "download/MediaType.h"
#include "download/PictureNaming.h"
#include "download/PostDownload.h"
#include "download/ProtectedAlbumQuestions.h"
#include "download/StoreAlbumPictures.h"
#include "download/StoreAlbumRead.h"
#include "net/TransfersPerHost.h"
#include "site/StoreAddress.h"
#include "site/StoreMarkup.h"
#include "text/CleanFileName.h"
#include "text/FixedTexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Store albums whose first page is read while earlier albums are collected and downloaded.
constexpr int kAlbumPagesAhead = 8;
// Albums whose pictures may be in the pool at once: small albums download side by side, yet an album's end
// (history, fixes, side files) waits for no more than this many albums before it.
constexpr size_t kAlbumsInPool = 8;
// More albums while the pool has fewer pictures waiting than workers: with many small albums and many
// transfers in flight, eight albums hold too few pictures to fill them.
constexpr size_t kAlbumsInPoolMost = 64;
// How long the job waits for the feed at a time while albums in the pool may settle meanwhile.
constexpr std::chrono::milliseconds kFeedWait{100};

} // namespace

QString NoAlbumSelectedNotice() {
    return FixedTextOf(FixedText::NoAlbumSelected);
}

QString ProtectedAlbumQuestion(const QString& albumName) {
    return QCoreApplication::translate("DownloadJob", "相册「%1」已加密，是否输入密码？").arg(albumName);
}

QString CountOutOfDateText(const QString& albumName, int pageItems, int listed) {
    return QCoreApplication::translate("DownloadJob", "相册「%1」的页面有%2项，列表显示%3项")
        .arg(albumName)
        .arg(pageItems)
        .arg(listed);
}

QString PicturesRemovedText(int removed) {
    return QCoreApplication::translate("DownloadJob", "%n张图片已被删除", nullptr, removed);
}

QString FailedPicturesText(int failed) {
    return QCoreApplication::translate("DownloadJob", "%n张图片下载失败", nullptr, failed);
}

QString JobSummaryText(int failed, int videos, int fetchedVideos, int bigCopies, int removedAlbums) {
    QStringList parts;
    if (failed > 0) parts.append(FailedPicturesText(failed));
    if (removedAlbums > 0)
        parts.append(QCoreApplication::translate("DownloadJob", "%n个相册已被删除", nullptr, removedAlbums));
    if (bigCopies > 0)
        parts.append(
            QCoreApplication::translate("DownloadJob", "%n张原图没有下载到，已改下大图", nullptr, bigCopies));
    if (fetchedVideos > 0)
        parts.append(QCoreApplication::translate("DownloadJob", "%n个视频", nullptr, fetchedVideos));
    if (videos > 0) parts.append(QCoreApplication::translate("DownloadJob", "跳过%n个视频", nullptr, videos));
    return parts.join(QCoreApplication::translate("DownloadJob", "，"));
}

namespace {
// Why the pages of a failed album brought less than it holds.
void NamePageCause(AlbumOutcome& outcome, const AlbumPictures& pictures) {
    using Cause = AlbumOutcome::Cause;
    outcome.cause = pictures.removed     ? Cause::Removed
                    : pictures.pageEmpty ? Cause::PageEmpty
                                         : Cause::PageUnreadable;
    outcome.causeDetail = pictures.removed ? AlbumRemovedText() : pictures.pageProblem;
}

// One run of the job: the albums in request order, one pool for all of them, each album settled (history,
// format and order fixes) once its pictures are done, while the next album is collected.
class DownloadRun {
public:
    DownloadRun(const DownloadRequest& request, DownloadEvents& events, JobQuestions& questions,
                StopToken stop)
        : m_job(request, events, questions, std::move(stop)), m_request(request), m_events(events),
          m_albums(request.albums.cbegin(), request.albums.cend()), m_folders(request.albumFolders),
          m_allAlbums(!request.feed), m_listingEnded(!request.feed),
          m_asksAside(questions.waitsForAPerson()) {}

    // The member folder made and its record opened. False when the job cannot run.
    bool prepare();
    // The member folder's record: the listing's, else its own; the albums noted as listed unless the listing
    // did. False when it is another member's: the job leaves it and the folder alone.
    bool openRecord();
    void downloadAlbums();
    void finish();
    DownloadResult result() const;

private:
    const AlbumRecord& albumAt(int position) const { return m_albums[size_t(position - 1)]; }
    // Takes what the feed brought, waiting up to `wait` for more (untilClosed: for the listing's end).
    void pull(std::chrono::milliseconds wait, bool untilClosed = false);
    // Albums that came after the others: their read-aheads, their note in the record, and their word.
    void admit(const std::vector<AlbumRecord>& albums, const QStringList& folders);
    // The first album pages of the albums from this place on are asked for early.
    void startReadAheads(size_t from);
    // The albums from this place on, into the record as listed now (inside a transaction).
    bool noteListed(size_t from, int64_t now);
    // Whether the job has an album at this place: the feed is waited for while albums in the pool settle
    // and answered questions are taken.
    bool hasAlbum(int position);
    // Takes back settled albums, oldest first: all that have settled, then, waiting, until at most keep
    // are still in the pool.
    void settle(size_t keep);
    // Settles albums until the next one may join the pool.
    void makeRoom();
    using LockAnswer = AlbumCollector::LockAnswer;
    void downloadAlbum(int position, LockAnswer lockAnswer);
    // A protected album's page asked for its password: the question goes beside the job.
    void putAside(int position, const QString& pageUrl);
    // The albums whose question was answered, read now (after a stop: reported as stopped).
    void takeAnswers();
    // The last albums are in the pool: questions still open are waited for while the pool works on.
    void waitForAnswers();
    // Reads the album's pages, its pictures handed to the collector.
    void readAlbum(AlbumCollector& album);
    // With the list option: the download-manager lists instead of pictures. False when one was not written.
    bool writeListFiles(const AlbumCollector& album);
    bool stopping() const { return m_job.stopping(); }
    // How an album that never reached the pool ended, from what its reader left.
    AlbumOutcome::End endWithoutPool(const AlbumPictures& pictures) const;
    // Whether an album whose pictures all arrived is proven whole: its pages held at least the items the
    // listing showed (unless it ended at the picture its last complete download began with). When not, a
    // failure says why.
    bool heldWhatWasListed(const AlbumPictures& pictures, int position, QString* shortfall = nullptr);
    // The files of a settled album, as they ended up, into the member folder's record. False (problem says
    // why) when the record did not take them.
    bool recordFiles(const AlbumBatch& batch, const QStringList& files, QString& problem);
    // How the album ended, into the member folder's record (a list file is no download). An album the record
    // did not take as complete (notRecorded: what it did not take before, if anything) is not complete: it
    // fails, and says why.
    void recordEnd(AlbumOutcome& outcome, const QString& notRecorded = {});
    // Fails an album that is otherwise whole because something could not be written.
    void failNotWritten(AlbumOutcome& outcome, const QString& why);
    // Reports an album that never reached the pool: now, or once the albums before it in the pool are
    // reported.
    void reportLater(const AlbumOutcome& outcome);
    void report(AlbumOutcome outcome);

    DownloadContext m_job;
    std::shared_ptr<MemberRecord> m_record;
    const DownloadRequest& m_request;
    DownloadEvents& m_events;
    // The job's albums and their folders, the request's and then the feed's; a deque, so that an album
    // being read stays where it is while more come.
    std::deque<AlbumRecord> m_albums;
    QStringList m_folders;
    size_t m_fed = 0;           // albums taken from the feed
    bool m_allAlbums = true;    // no album follows those in m_albums: the job knows its count
    bool m_listingEnded = true; // the feed's listing ended (its count is known)
    bool m_started = false;     // downloadStarted was said: later albums are said as added
    bool m_notesListed = false; // the record is the job's own: it notes the albums as listed
    QString m_memberFolder;
    DownloadEnding m_ending = DownloadEnding::Completed;
    int m_collected = 0;
    QList<AlbumOutcome> m_outcomes;
    QString m_lastFolder; // the folder the last album went to
    std::unique_ptr<DownloadPool> m_pool;
    std::unique_ptr<ClassicPageReadAhead> m_classicPages;
    std::unique_ptr<OriginalResolver> m_originals;
    std::unique_ptr<StoreFirstPages> m_storeFirstPages;
    const bool m_asksAside; // a person answers: protected albums wait beside the job
    std::unique_ptr<ProtectedAlbumQuestions> m_questions;
    // The albums in the pool, oldest first, each with the albums after it that ended without the pool: those
    // are reported after it, so albums end in job order.
    struct InPool {
        AlbumOutcome outcome;
        std::vector<AlbumOutcome> after;
    };
    std::deque<InPool> m_inPool;
    // Albums whose pages held fewer items than the list counted, twice alike: by position, the items they
    // held.
    QHash<int, int> m_countsOutOfDate;
};

bool DownloadRun::prepare() {
    m_memberFolder = m_request.memberFolder;
    if (m_memberFolder.isEmpty()) {
        m_events.notice(QCoreApplication::translate("DownloadJob", "请先设置保存路径"));
        m_ending = DownloadEnding::NoSaveFolder;
        return false;
    }
    if (!CreateFolderPath(m_memberFolder, [this](const QString& level) { m_events.notice(level); })) {
        m_events.notice(QCoreApplication::translate("DownloadJob", "请检测设置的保存路径是否有误"));
        m_ending = DownloadEnding::BadSaveFolder;
        return false;
    }
    SetPathTimes(m_memberFolder, QDateTime::currentSecsSinceEpoch(), true);
    SetTransfersPerHost(m_request.options.limits.threads);
    // Albums from a feed: the job begins with the first ones; names that print the job's counts wait for
    // the whole list.
    const bool totals = NamingUsesTotals(m_request.options.naming);
    while (!stopping() && ((m_albums.empty() && !m_allAlbums) || (totals && !m_listingEnded)))
        pull(kFeedWait, totals);
    // The first album pages are asked for now: they travel while the record below is opened and updated
    // (tens of milliseconds for a large store).
    startReadAheads(0);
    m_job.memberFolder = m_memberFolder;
    if (!openRecord()) {
        m_ending = DownloadEnding::OtherMembersFolder;
        return false;
    }
    m_lastFolder = m_memberFolder;

    DownloadStart start;
    start.memberFolder = m_memberFolder;
    for (const AlbumRecord& r : m_albums) {
        start.albums.append(r.listIndex);
        start.listedCounts.append(r.pictureCount);
    }
    m_events.downloadStarted(start);
    m_started = true;
    if (m_albums.empty()) m_events.notice(NoAlbumSelectedNotice());
    return true;
}

void DownloadRun::pull(std::chrono::milliseconds wait, bool untilClosed) {
    if (!m_request.feed || m_listingEnded) return;
    AlbumFeed::Taken taken = m_request.feed->take(m_fed, wait, untilClosed);
    m_fed += taken.albums.size();
    m_allAlbums = taken.last;
    if (taken.closed) {
        m_listingEnded = true;
        m_job.albumsListed = taken.albumsListed;
    }
    admit(taken.albums, taken.folders);
}

void DownloadRun::admit(const std::vector<AlbumRecord>& albums, const QStringList& folders) {
    if (albums.empty()) return;
    const size_t from = m_albums.size();
    for (size_t i = 0; i < albums.size(); ++i) {
        m_albums.push_back(albums[i]);
        m_folders.append(folders.value(qsizetype(i)));
    }
    m_job.albumsKnown = static_cast<int>(m_albums.size());
    if (!m_started) return; // prepare() goes on with them
    startReadAheads(from);
    if (m_notesListed && m_record) {
        bool written = m_record->begin();
        written = noteListed(from, QDateTime::currentSecsSinceEpoch()) && written;
        written = m_record->commit() && written;
        if (!written) m_events.problem(RecordNotWrittenText(m_memberFolder, m_record->error()));
    }
    DownloadStart more;
    for (size_t i = from; i < m_albums.size(); ++i) {
        more.albums.append(m_albums[i].listIndex);
        more.listedCounts.append(m_albums[i].pictureCount);
    }
    m_events.albumsAdded(more);
}

void DownloadRun::startReadAheads(size_t from) {
    const auto isStore = [](const AlbumRecord& r) { return IsStoreAddress(r.address); };
    const auto begin = m_albums.cbegin() + std::ptrdiff_t(from);
    if (m_storeFirstPages) {
        for (auto it = begin; it != m_albums.cend(); ++it)
            m_storeFirstPages->append(it->address);
    } else if (std::any_of(begin, m_albums.cend(), isStore)) {
        QStringList urls;
        for (const AlbumRecord& r : m_albums)
            urls.append(r.address);
        m_storeFirstPages = std::make_unique<StoreFirstPages>(m_job, urls, kAlbumPagesAhead);
    }
    // With originals the collection is the slow part: pages are asked for early, original pages by a few
    // workers side by side for the whole job.
    if (!m_classicPages && !std::all_of(begin, m_albums.cend(), isStore)) {
        const bool originals = !m_request.options.has(DownloadOption::Large);
        m_classicPages =
            std::make_unique<ClassicPageReadAhead>(ClassicPageFetch(m_job), m_job.stopFlag(), originals);
        if (originals)
            m_originals = std::make_unique<OriginalResolver>(m_request.options.limits.threads,
                                                             m_job.stopFlag(), ClassicPageFetch(m_job));
    }
}

bool DownloadRun::noteListed(size_t from, int64_t now) {
    bool written = true;
    for (size_t i = from; i < m_albums.size(); ++i) {
        const AlbumRecord& r = m_albums[i];
        if (!r.albumId.isEmpty())
            written = m_record->noteListed(r.albumId, r.name, r.pictureCount, now) && written;
    }
    return written;
}

bool DownloadRun::hasAlbum(int position) {
    while (size_t(position) > m_albums.size()) {
        if (m_allAlbums || stopping()) return false;
        // Albums that end meanwhile are reported now, not once the list brings the next one.
        settle(std::numeric_limits<size_t>::max());
        takeAnswers();
        pull(kFeedWait);
    }
    return true;
}

bool DownloadRun::openRecord() {
    // The record binds folders to albums and files to pictures; without it (a folder that cannot hold it)
    // the job still runs, as an earlier version did.
    const bool listed = m_request.record && m_request.record->memberFolder() == m_memberFolder;
    if (listed) {
        m_record = m_request.record;
    } else {
        m_record = std::make_shared<MemberRecord>(m_memberFolder);
        const bool opened = m_record->open(true);
        if (!m_record->setAsidePath().isEmpty())
            m_events.notice(RecordSetAsideText(m_record->setAsidePath()));
        if (!opened) {
            m_record.reset();
            return true;
        }
    }
    const QString member = m_albums.empty() ? QString() : MemberKeyOf(m_albums.front().address);
    if (const QString held = m_record->member();
        !held.isEmpty() && !member.isEmpty() && !SameMember(held, member)) {
        m_events.notice(RecordOfAnotherMemberText(m_memberFolder, held));
        m_record.reset();
        return false;
    }
    m_job.record = m_record.get();
    const int64_t now = QDateTime::currentSecsSinceEpoch();
    bool written = m_record->begin();
    if (m_record->member().isEmpty()) written = m_record->setMember(member) && written;
    m_notesListed = !listed;
    if (m_notesListed) written = noteListed(0, now) && written;
    written = m_record->commit() && written;
    if (!written) m_events.problem(RecordNotWrittenText(m_memberFolder, m_record->error()));
    return true;
}

void DownloadRun::makeRoom() {
    const bool hungry = m_pool && m_pool->picturesWaiting() < size_t(m_pool->workers());
    settle(hungry ? kAlbumsInPoolMost - 1 : kAlbumsInPool - 1);
}

void DownloadRun::settle(size_t keep) {
    const DownloadOptions& options = m_request.options;
    while (m_pool) {
        const bool wait = m_pool->unsettled() > keep;
        const std::shared_ptr<AlbumBatch> b = wait ? m_pool->takeOldest() : m_pool->takeOldestIfSettled();
        if (!b) break;
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - b->started);
        m_events.poolFinished(static_cast<int>(seconds.count()), b->total);
        AlbumPictures& pics = b->pics;
        // Albums settle after the ones before them: one whose every picture arrived before a stop is whole.
        const bool cut = stopping() && !(b->collectedWhole && b->stopped == 0 && b->done == b->total);
        QString shortfall;
        const bool whole =
            !cut && b->failed == 0 && !pics.pageFailed && heldWhatWasListed(pics, b->position, &shortfall);
        QStringList files;
        for (const Picture& p : pics.pictures)
            files.append(p.fileName);
        if (options.has(DownloadOption::FixFormat)) FixPictureFormats(pics.folder, files);
        if (options.has(DownloadOption::FixOrder)) FixPictureOrder(pics.folder, files);
        QString notRecorded = pics.recordProblem;
        recordFiles(*b, files, notRecorded);
        if (m_inPool.empty()) continue;
        InPool ended = std::move(m_inPool.front());
        m_inPool.pop_front();
        // As for the history: whole only when it ran to its end with nothing missing.
        ended.outcome.end = cut     ? AlbumOutcome::End::Stopped
                            : whole ? AlbumOutcome::End::Complete
                                    : AlbumOutcome::End::Failed;
        ended.outcome.pictures = b->total;
        ended.outcome.failed = b->failed;
        ended.outcome.arrived =
            static_cast<int>(std::count_if(b->results.cbegin(), b->results.cend(), [](PicResult r) {
                return r == PicResult::Arrived || r == PicResult::AlreadyThere;
            }));
        if (!cut && !whole) {
            if (b->failed > 0 && b->removed == b->failed) {
                ended.outcome.cause = AlbumOutcome::Cause::PicturesRemoved;
                ended.outcome.causeDetail = PicturesRemovedText(b->removed);
            } else if (b->failed > 0) {
                ended.outcome.cause = AlbumOutcome::Cause::PicturesFailed;
                ended.outcome.causeDetail = FailedPicturesText(b->failed);
            } else if (pics.pageFailed) {
                NamePageCause(ended.outcome, pics);
            } else {
                ended.outcome.cause = AlbumOutcome::Cause::FewerThanListed;
                ended.outcome.causeDetail = shortfall;
            }
        }
        ended.outcome.files = files; // as the album ends up, renamed files included
        recordEnd(ended.outcome, notRecorded);
        // The history marks an album as complete: with a picture missing, the next run must fetch it.
        if (ended.outcome.end == AlbumOutcome::End::Complete)
            WriteHistory(pics.folder, HistoryAddressOf(pics.pictures.front()));
        report(ended.outcome);
        for (const AlbumOutcome& o : ended.after)
            report(o);
    }
}

AlbumOutcome::End DownloadRun::endWithoutPool(const AlbumPictures& pictures) const {
    if (pictures.leftLocked) return AlbumOutcome::End::Protected;
    if (pictures.removed) return AlbumOutcome::End::Removed;
    if (stopping()) return AlbumOutcome::End::Stopped;
    if (pictures.pageFailed) return AlbumOutcome::End::Failed;
    return AlbumOutcome::End::Complete;
}

bool DownloadRun::heldWhatWasListed(const AlbumPictures& pictures, int position, QString* shortfall) {
    const AlbumRecord& album = albumAt(position);
    if (pictures.endedAtKnown || album.pictureCount < 0 || pictures.itemsSeen >= album.pictureCount)
        return true;
    // A list's count can lag behind an edited album: a second reading of its pages that holds the same items
    // proves them whole. One that differs (a page a busy site cut short) leaves the shortfall a failure.
    if (!pictures.pageFailed && IsStoreAddress(album.address) && !pictures.itemKeys.isEmpty() &&
        !stopping()) {
        const std::optional<QStringList> again = ReadStoreAlbumItemKeys(m_job, album.address);
        if (again && QSet<QString>(again->cbegin(), again->cend()) ==
                         QSet<QString>(pictures.itemKeys.cbegin(), pictures.itemKeys.cend())) {
            m_countsOutOfDate.insert(position, pictures.itemsSeen);
            return true;
        }
    }
    const QString problem =
        album.address + QStringLiteral(" (the album's pages showed %1 of the %2 the list showed)")
                            .arg(pictures.itemsSeen)
                            .arg(album.pictureCount);
    m_job.noteFailure(problem);
    if (shortfall) *shortfall = problem;
    return false;
}

bool DownloadRun::recordFiles(const AlbumBatch& batch, const QStringList& files, QString& problem) {
    const AlbumRecord& album = albumAt(batch.position);
    if (!m_record || album.albumId.isEmpty()) return true;
    bool written = m_record->begin();
    for (size_t i = 0; i < batch.pics.pictures.size() && i < size_t(files.size()); ++i) {
        const PicResult result = batch.results[i];
        if (result != PicResult::Arrived && result != PicResult::AlreadyThere) continue;
        const QString path = batch.pics.folder + files[qsizetype(i)];
        // What the transfer wrote is what the file holds (a format fix renames it, no more): not read again.
        const ArrivedFile* seen =
            i < batch.arrived.size() && batch.arrived[i].bytes >= 0 ? &batch.arrived[i] : nullptr;
        RecordedFile file{batch.pics.pictures[i].photoKey, files[qsizetype(i)],
                          seen ? seen->bytes : QFileInfo(path).size(),
                          seen ? seen->type : MediaTypeOfFile(path)};
        if (!file.type.isEmpty()) written = m_record->recordFile(album.albumId, file) && written;
    }
    written = m_record->commit() && written;
    if (!written && problem.isEmpty()) problem = RecordNotWrittenText(m_memberFolder, m_record->error());
    return written;
}

void DownloadRun::failNotWritten(AlbumOutcome& outcome, const QString& why) {
    outcome.end = AlbumOutcome::End::Failed;
    outcome.cause = AlbumOutcome::Cause::NotWritten;
    outcome.causeDetail = why;
    m_job.noteFailure(why);
}

void DownloadRun::recordEnd(AlbumOutcome& outcome, const QString& notRecorded) {
    if (outcome.end == AlbumOutcome::End::Complete && !notRecorded.isEmpty())
        failNotWritten(outcome, notRecorded);
    // Whole as the history says it (a list file is no download): the store's record keeps it.
    const AlbumRecord& album = albumAt(outcome.position);
    if (outcome.end == AlbumOutcome::End::Complete && m_countsOutOfDate.contains(outcome.position)) {
        outcome.countedOnList = album.pictureCount;
        outcome.pageItems = m_countsOutOfDate.value(outcome.position);
        outcome.causeDetail = CountOutOfDateText(album.name, outcome.pageItems, album.pictureCount);
        m_events.detailChanged(outcome.causeDetail);
        if (m_record && !album.albumId.isEmpty()) m_record->notePageItems(album.albumId, outcome.pageItems);
    }
    if (!m_record || album.albumId.isEmpty() || m_request.options.has(DownloadOption::ListOnly)) return;
    const bool complete = outcome.end == AlbumOutcome::End::Complete;
    const AlbumState state = complete                                      ? AlbumState::Complete
                             : outcome.end == AlbumOutcome::End::Removed   ? AlbumState::Removed
                             : outcome.end == AlbumOutcome::End::Protected ? AlbumState::Protected
                                                                           : AlbumState::Partial;
    if (m_record->setState(album.albumId, state, QDateTime::currentSecsSinceEpoch())) {
        outcome.recorded = complete;
    } else if (complete) {
        failNotWritten(outcome, RecordNotWrittenText(m_memberFolder, m_record->error()));
    }
}

void DownloadRun::reportLater(const AlbumOutcome& outcome) {
    if (m_inPool.empty())
        report(outcome);
    else
        m_inPool.back().after.push_back(outcome);
}

void DownloadRun::report(AlbumOutcome outcome) {
    ++m_job.albumsDone;
    m_outcomes.append(outcome);
    m_events.albumFinished(outcome);
}

void DownloadRun::downloadAlbums() {
    const LockAnswer firstAnswer = m_asksAside ? LockAnswer::PutAside : LockAnswer::AskNow;
    for (int a = 0; hasAlbum(a + 1); ++a) {
        if (stopping()) break;
        pull(std::chrono::milliseconds(0)); // albums listed meanwhile: read ahead, and counted in the stage
        makeRoom();
        takeAnswers();
        if (stopping()) break;
        downloadAlbum(a + 1, firstAnswer);
    }
    waitForAnswers();
    m_storeFirstPages.reset(); // pages read ahead and never taken are done with, those in flight end at once
    m_classicPages.reset();
    m_originals.reset();
    settle(0);
    m_pool.reset();
}

void DownloadRun::putAside(int position, const QString& pageUrl) {
    if (!m_questions)
        m_questions =
            std::make_unique<ProtectedAlbumQuestions>(m_job.questions, [this] { return stopping(); });
    m_questions->ask(position, albumAt(position).name, pageUrl);
    m_job.albumPosition = position;
    m_events.progress(m_job.progress(DownloadProgress::Step::AlbumWaits, 0), QStringLiteral("......"));
}

void DownloadRun::takeAnswers() {
    if (!m_questions) return;
    for (const ProtectedAlbumQuestions::Answer& answer : m_questions->takeAnswers()) {
        if (stopping()) {
            AlbumOutcome outcome;
            outcome.albumIndex = albumAt(answer.position).listIndex;
            outcome.position = answer.position;
            outcome.end = AlbumOutcome::End::Stopped;
            recordEnd(outcome);
            reportLater(outcome);
            continue;
        }
        makeRoom();
        downloadAlbum(answer.position, answer.unlock ? LockAnswer::Unlock : LockAnswer::Leave);
    }
}

void DownloadRun::waitForAnswers() {
    while (m_questions && m_questions->pending() && !stopping()) {
        // Albums that end meanwhile are reported now, not once the question is answered.
        settle(std::numeric_limits<size_t>::max());
        m_questions->waitForAnswer(std::chrono::milliseconds(100));
        takeAnswers();
    }
    if (!m_questions) return;
    m_questions->finish(); // after a stop: the question being asked is answered or closed first
    takeAnswers();
}

void DownloadRun::readAlbum(AlbumCollector& album) {
    const int position = album.position;
    // The next album's first page is asked for now.
    if (m_classicPages && size_t(position) < m_albums.size()) {
        const QString next = albumAt(position + 1).address;
        if (!IsStoreAddress(next)) m_classicPages->start(ClassicDetailPageAddress(next, 1));
    }
    if (IsStoreAddress(album.album.address))
        FetchStoreAlbumPictures(album, m_storeFirstPages ? m_storeFirstPages->take(position - 1)
                                                         : std::vector<StoreAlbumPageRead>());
    else
        FetchClassicAlbumPictures(album, *m_classicPages, m_originals.get());
    album.onPicturesReady = nullptr;
    if (album.folderMade()) m_lastFolder = album.pictures().folder;
}

namespace {

// An album's pictures on their way to the pool: handed over as its pages are read, each once.
struct PoolFeed {
    PoolFeed(DownloadContext& job, DownloadPool& pool, int position)
        : job(job), pool(pool), batch(std::make_shared<AlbumBatch>()) {
        batch->position = position;
        batch->sealed = false;
        pool.submit(batch);
    }
    // The pictures found so far go to the pool, unless a stop came meanwhile.
    void handOver(const AlbumPictures& pics) {
        if (job.stopping()) return;
        if (handed == 0 && !pics.pictures.empty())
            job.events.progress(
                job.progress(DownloadProgress::Step::PicturesStarted, static_cast<int>(pics.pictures.size())),
                QCoreApplication::translate("DownloadJob", "已开始下载图片"));
        for (; handed < pics.pictures.size(); ++handed)
            if (!pool.append(batch, pics.folder, pics.pictures[handed])) startFailed = true;
    }

    DownloadContext& job;
    DownloadPool& pool;
    std::shared_ptr<AlbumBatch> batch;
    size_t handed = 0;
    bool startFailed = false; // no worker could start for a picture
};

} // namespace

void DownloadRun::downloadAlbum(int position, LockAnswer lockAnswer) {
    const AlbumRecord& record = albumAt(position);
    AlbumCollector album(m_job, record, m_folders.value(position - 1), position);
    // A download-manager list is written in job order: its questions are asked in place.
    album.lockAnswer = lockAnswer == LockAnswer::PutAside && m_request.options.has(DownloadOption::ListOnly)
                           ? LockAnswer::AskNow
                           : lockAnswer;
    m_lastFolder = m_memberFolder;
    // While the list is still read the job's count is not known yet.
    m_events.stageChanged(
        m_allAlbums ? QCoreApplication::translate("DownloadJob", "正在下载第%1/%2个相册")
                          .arg(position)
                          .arg(m_job.albums())
                    : QCoreApplication::translate("DownloadJob", "正在下载第%1个相册").arg(position));
    m_job.albumPosition = position;
    m_events.progress(m_job.progress(DownloadProgress::Step::AlbumStarted, 0), QStringLiteral("......"));
    AlbumOutcome outcome;
    outcome.albumIndex = record.listIndex;
    outcome.position = position;
    const AlbumPictures& pics = album.pictures();

    // A download-manager list waits for the whole album.
    if (m_request.options.has(DownloadOption::ListOnly)) {
        readAlbum(album);
        if (!pics.pictures.empty()) outcome.folder = pics.folder;
        outcome.end = endWithoutPool(pics);
        if (!pics.pictures.empty() && !stopping()) {
            m_collected += static_cast<int>(pics.pictures.size());
            outcome.pictures = static_cast<int>(pics.pictures.size());
            outcome.arrived = outcome.pictures; // handed on in the lists
            for (const Picture& p : pics.pictures) {
                outcome.files.append(p.fileName);
                if (p.video) ++m_job.videosFetched; // handed on in the lists, as the pictures
            }
            if (!writeListFiles(album)) {
                outcome.end = AlbumOutcome::End::Failed;
                outcome.cause = AlbumOutcome::Cause::NotWritten;
            }
        }
        if (outcome.end == AlbumOutcome::End::Failed && pics.pageFailed) NamePageCause(outcome, pics);
        if (outcome.end == AlbumOutcome::End::Removed) NamePageCause(outcome, pics);
        recordEnd(outcome, pics.recordProblem);
        report(outcome);
        return;
    }

    // Pictures flow to the pool as the album's pages are read.
    // The workers only wait: the loop decides how many of their pictures are in flight to each host (the
    // threads over HTTP/1.1, up to the streams over HTTP/2).
    if (!m_pool)
        m_pool = std::make_unique<DownloadPool>(m_job, std::max(m_request.options.limits.threads, Streams()));
    PoolFeed feed(m_job, *m_pool, position);
    album.onPicturesReady = [&feed, &pics] { feed.handOver(pics); };
    readAlbum(album);
    if (!pics.waitsAt.isEmpty()) {
        m_pool->discard(feed.batch);
        putAside(position, pics.waitsAt);
        return;
    }
    if (!pics.pictures.empty()) outcome.folder = pics.folder;
    feed.handOver(pics);
    if (feed.handed == 0) { // nothing to download, or a stop before the first page was read
        m_pool->discard(feed.batch);
        outcome.end = endWithoutPool(pics);
        QString shortfall;
        if (outcome.end == AlbumOutcome::End::Failed || outcome.end == AlbumOutcome::End::Removed) {
            NamePageCause(outcome, pics);
        } else if (outcome.end == AlbumOutcome::End::Complete &&
                   !heldWhatWasListed(pics, position, &shortfall)) {
            outcome.end = AlbumOutcome::End::Failed;
            outcome.cause = AlbumOutcome::Cause::FewerThanListed;
            outcome.causeDetail = shortfall;
        }
        recordEnd(outcome, pics.recordProblem);
        reportLater(outcome);
        return;
    }
    m_pool->seal(feed.batch, pics);
    m_inPool.push_back({outcome, {}});
    if (feed.startFailed) {
        m_events.notice(QStringLiteral("Create thread:DownPicFunc failed."));
        m_pool->abandon(feed.batch); // no history for an album that never downloaded
    }
    if (!stopping()) m_collected += static_cast<int>(pics.pictures.size());
}

bool DownloadRun::writeListFiles(const AlbumCollector& album) {
    const AlbumPictures& pics = album.pictures();
    const QString& name = album.album.name;
    bool written = true;
    const QString list = pics.folder + FitNameBytes(name, QStringLiteral(".lst")) + QStringLiteral(".lst");
    if (!WritePictureListFile(pics.pictures, list)) {
        m_job.noteFailure(list + QStringLiteral(" (not written)"));
        written = false;
    }
    const QString aria2 =
        pics.folder + FitNameBytes(name, QStringLiteral(".aria2")) + QStringLiteral(".aria2");
    if (!WriteAria2InputFile(pics.pictures, aria2)) {
        m_job.noteFailure(aria2 + QStringLiteral(" (not written)"));
        written = false;
    }
    return written;
}

void DownloadRun::finish() {
    const bool stopped = stopping();
    m_ending = stopped ? DownloadEnding::Stopped : DownloadEnding::Completed;
    const int failed = static_cast<int>(m_job.failures().size());
    m_events.stageChanged(stopped ? QCoreApplication::translate("DownloadJob", "下载已终止")
                                  : QCoreApplication::translate("DownloadJob", "下载完毕"));
    const int removed = int(std::count_if(m_outcomes.cbegin(), m_outcomes.cend(), [](const AlbumOutcome& o) {
        return o.end == AlbumOutcome::End::Removed;
    }));
    m_events.progress(m_job.progress(DownloadProgress::Step::JobEnded, 0),
                      JobSummaryText(failed, m_job.videosSkipped.load(), m_job.videosFetched.load(),
                                     m_job.bigCopiesTaken.load(), removed));
    DownloadEnd end;
    end.stopped = stopped;
    end.failedPictures = failed;
    if (m_collected > 0 && m_request.options.has(DownloadOption::OpenFolder)) end.folderToOpen = m_lastFolder;
    m_events.downloadEnded(end);
}

DownloadResult DownloadRun::result() const {
    DownloadResult r;
    r.ending = m_ending;
    r.albums = m_outcomes;
    r.failedPictures = m_job.failures();
    r.videosSkipped = m_job.videosSkipped.load();
    r.videosFetched = m_job.videosFetched.load();
    r.bigCopiesTaken = m_job.bigCopiesTaken.load();
    r.picturesRemoved = m_job.picturesRemoved.load();
    for (const AlbumOutcome& o : m_outcomes)
        r.picturesHandedOn += o.pictures;
    return r;
}

} // namespace

DownloadResult RunJob(const DownloadRequest& request, DownloadEvents& events, JobQuestions& questions,
                      StopToken stop) {
    DownloadRun run(request, events, questions, std::move(stop));
    if (run.prepare()) {
        run.downloadAlbums();
        run.finish();
    }
    return run.result();
}
