/*
 * Turns the follow menu's actions into changes of the followed-address list and into sync jobs,
 * and reports their progress in the window and the dialog. start() reads the list, builds a
 * request and hands the job an Events object; the job calls it on its own thread, and what it
 * reports is queued to the GUI thread. When the job ends, finished() either reports the result or,
 * after the check that downloadAll() began, starts the download as a second job. The Events object
 * has to outlive the job that refers to it.
 */
#include "app/FollowCommands.h"

#include "app/DesktopNotice.h"
#include "app/JobController.h"
#include "app/MainWindow.h"
#include "core/DownloadEvents.h"
#include "core/JobQuestions.h"
#include "settings/Settings.h"
#include "settings/TextSettings.h"
#include "ui/FollowDialog.h"
#include "ui/MessageBox.h"

#include <QAction>
#include <QDateTime>
#include <QDir>

#include <atomic>

// The job's side: it shows nothing itself and asks nobody (a protected album or a locked store is left as it
// is, as a background job should); what it finds goes to the commands on the GUI thread.
class FollowCommands::Events : public SyncEvents, public DownloadEvents, public NoOneToAsk {
public:
    Events(FollowCommands& commands, int total) : m_commands(commands), m_total(total) {}

    void checked(const FollowCheck& check) override {
        // The entry is built here, on the job's thread, and copied into the queued call, which may
        // run after check is gone.
        const FollowEntry entry = check.checkedEntry(QDateTime::currentSecsSinceEpoch());
        const int done = ++m_checked;
        post([entry, done, total = m_total](FollowCommands& c) { c.entryChecked(entry, done, total); });
    }
    // Kept because progress() is not told which followed address its figures belong to.
    void downloadStarting(const FollowCheck& check) override { m_address = check.followed.address; }
    DownloadEvents& downloadEvents() override { return *this; }
    void synced(const FollowSync& sync) override {
        const FollowEntry entry = sync.syncedEntry(QDateTime::currentSecsSinceEpoch());
        // The -1 makes entryChecked() refresh the entry's row without touching the status text,
        // which shows download progress by now.
        post([entry](FollowCommands& c) { c.entryChecked(entry, -1, -1); });
    }

    void progress(const DownloadProgress& p, const QString&) override {
        // The address is copied at this moment: by the time the GUI thread runs the call, the job
        // may have moved on to the next entry.
        post([address = m_address, done = p.jobDone, pictures = p.jobPictures](FollowCommands& c) {
            c.downloadProgress(address, done, pictures);
        });
    }

private:
    // Runs f on the GUI thread. The queued call holds the FollowCommands and not this object, so
    // it stays valid when start() replaces the Events; Qt drops calls still queued when their
    // receiver is destroyed.
    template <typename F> void post(F f) {
        FollowCommands* commands = &m_commands;
        QMetaObject::invokeMethod(
            commands, [commands, f] { f(*commands); }, Qt::QueuedConnection);
    }
    FollowCommands& m_commands;
    const int m_total;
    std::atomic<int> m_checked{0};
    QString m_address; // the entry being downloaded (the job's thread only)
};

FollowCommands::FollowCommands(MainWindow& window, SettingsStore& settings, const FollowActions& actions)
    : QObject(&window), m_window(window), m_settings(settings), m_actions(actions) {
    connect(m_actions.followCurrent, &QAction::triggered, this, &FollowCommands::followCurrent);
    connect(m_actions.manage, &QAction::triggered, this, &FollowCommands::manage);
    connect(m_actions.checkAll, &QAction::triggered, this, &FollowCommands::checkAll);
    connect(m_actions.downloadAll, &QAction::triggered, this, &FollowCommands::downloadAll);
    connect(&m_window.jobs(), &JobController::syncEnded, this, &FollowCommands::finished);
    connect(&m_window.jobs(), &JobController::modeChanged, this, [this] {
        if (m_dialog) m_dialog->setRunning(running());
    });
}

// The sync's events go with the job, which the window's jobs end before the window's children go.
FollowCommands::~FollowCommands() = default;

bool FollowCommands::running() const {
    return m_window.mode().testFlag(WindowMode::Syncing);
}

void FollowCommands::followCurrent() {
    const QString address = m_window.addressText().trimmed();
    const QString save = m_window.savePathText().trimmed();
    if (const QString problem = FollowAddressProblem(address); !problem.isEmpty()) {
        MessageBox::Show(&m_window, problem);
        return;
    }
    if (save.isEmpty()) {
        MessageBox::Show(&m_window, tr("请先设置保存路径"));
        return;
    }
    // An early look, so that an address already followed is refused before the question below is
    // asked. An unreadable list does not stop here; the write further down reports its own
    // failure.
    QList<FollowEntry> before;
    if (ReadFollowList(m_settings.dataDir(), before) && FindFollowed(before, address) >= 0) {
        MessageBox::Show(&m_window, tr("已经关注了这个地址：%1").arg(address));
        return;
    }
    // Everything, or only what the store lists from now on (the default: a daily sync of a big store's back
    // catalogue is rarely what a follow means).
    const int listed = m_window.jobs().listedCountOf(address, save);
    const QString everything = listed >= 0 ? tr("下载现有的%1个相册").arg(listed) : tr("下载现有的相册");
    const QString fromNow = tr("只下载以后的新相册");
    const bool all = MessageBox::Choose(
        &m_window, tr("关注 %1：%2，还是%3？").arg(address, everything, fromNow), everything, fromNow);
    FollowEntry e;
    e.address = address;
    e.save = QDir::cleanPath(save);
    e.fromNow = !all;
    e.followedAt = QDateTime::currentSecsSinceEpoch();
    // Stays -1 unless the albums listed in the window are marked as seen below.
    int seen = -1;
    if (e.fromNow && listed >= 0) {
        QString why;
        seen = m_window.jobs().markListedAsSeen(why);
        if (seen < 0) {
            MessageBox::Show(&m_window, why);
            return;
        }
    }
    // With 40 albums listed and only new ones wanted, marking succeeds and this is false. With no
    // usable listing (listed is -1) seen stays -1 and this is true. When everything is wanted it
    // is false.
    e.seenPending = e.fromNow && seen < 0; // its first check marks what it lists then
    bool taken = false;
    const bool written = ChangeFollowList(m_settings.dataDir(), [&](QList<FollowEntry>& entries) {
        // Searched again because the list may have changed while the question was open; taken
        // carries that outcome out to the choice of message.
        if (FindFollowed(entries, address) >= 0) {
            taken = true;
            return false;
        }
        entries.append(e);
        return true;
    });
    if (!written)
        MessageBox::Show(&m_window, tr("关注列表无法写入：%1").arg(m_settings.dataDir()));
    else if (taken)
        MessageBox::Show(&m_window, tr("已经关注了这个地址：%1").arg(address));
    else if (e.fromNow)
        m_window.setDetailText(tr("已关注：%1，保存到 %2；只下载以后的新相册").arg(address, e.save));
    else
        m_window.setDetailText(tr("已关注：%1，保存到 %2").arg(address, e.save));
    reload();
}

void FollowCommands::manage() {
    // Built and connected once, so that reopening it does not connect the signals twice; later
    // calls only refresh and show it.
    if (!m_dialog) {
        m_dialog = new FollowDialog(&m_window);
        connect(m_dialog, &FollowDialog::openRequested, this,
                [this](const QString& address, const QString& save) {
                    if (m_window.jobs().openFollowed(address, save)) m_dialog->hide();
                });
        connect(m_dialog, &FollowDialog::removeRequested, this, &FollowCommands::removeEntry);
        connect(m_dialog, &FollowDialog::checkRequested, this, &FollowCommands::checkAll);
        connect(m_dialog, &FollowDialog::downloadRequested, this, &FollowCommands::downloadAll);
        connect(m_dialog, &FollowDialog::stopRequested, this, [this] {
            m_window.jobs().stopSync();
            setStatus(tr("正在停止…"));
        });
    }
    reload();
    m_dialog->setRunning(running());
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void FollowCommands::reload() {
    if (!m_dialog) return;
    QList<FollowEntry> entries;
    if (!ReadFollowList(m_settings.dataDir(), entries))
        setStatus(tr("关注列表无法读取：%1")
                      .arg(QDir(m_settings.dataDir()).filePath(QLatin1String(FOLLOW_LIST_FILE_NAME))));
    m_dialog->setEntries(entries);
}

void FollowCommands::removeEntry(const QString& address) {
    const bool written = ChangeFollowList(m_settings.dataDir(), [&](QList<FollowEntry>& entries) {
        // Looked up by address in the list as it is now, since a position taken from the dialog
        // could be out of date.
        const int at = FindFollowed(entries, address);
        if (at < 0) return false;
        entries.removeAt(at);
        return true;
    });
    if (!written) MessageBox::Show(m_dialog, tr("关注列表无法写入：%1").arg(m_settings.dataDir()));
    reload();
}

bool FollowCommands::checkAll() {
    return start(true);
}

bool FollowCommands::downloadAll() {
    // Checked first, so that the download of many albums is asked for before it starts.
    if (!start(true)) return false;
    // Set only once the check has started: if it were set before a refused start, a later plain
    // check would go on to download.
    m_downloadAfterCheck = true;
    return true;
}

bool FollowCommands::start(bool checkOnly) {
    if (running()) return false;
    QList<FollowEntry> entries;
    if (!ReadFollowList(m_settings.dataDir(), entries) || entries.isEmpty()) {
        MessageBox::Show(m_dialog ? static_cast<QWidget*>(m_dialog) : &m_window,
                         FollowDialog::nothingFollowedText());
        return false;
    }
    SyncRequest request;
    request.dataDir = m_settings.dataDir();
    request.entries = entries;
    request.skipTitles = ReadSkipTitles(m_settings.dataDir());
    request.options = m_settings.downloadOptions();
    request.checkOnly = checkOnly;
    // Made before startSync(), which takes references to it, and with its count of checked entries
    // back at zero. The running() test above keeps the Events of a running sync from being
    // replaced.
    m_events = std::make_unique<Events>(*this, int(entries.size()));
    if (!m_window.jobs().startSync(request, *m_events, *m_events)) return false;
    // Changed only after the job was accepted, as finished() uses it to tell a check's result from
    // a download's.
    m_checkOnly = checkOnly;
    setStatus(checkOnly ? tr("正在检查关注的地址：0/%1").arg(entries.size())
                        : tr("正在检查关注的地址：0/%1，随后下载新相册").arg(entries.size()));
    return true;
}

void FollowCommands::entryChecked(const FollowEntry& entry, int done, int total) {
    if (m_dialog) m_dialog->updateEntry(entry);
    if (done > 0) setStatus(tr("正在检查关注的地址：%1/%2").arg(done).arg(total));
}

void FollowCommands::downloadProgress(const QString& address, int done, int pictures) {
    setStatus(tr("正在下载 %1 的新相册：%2/%3 张图片").arg(address).arg(done).arg(pictures));
}

void FollowCommands::finished(const SyncResult& result) {
    const bool checkOnly = m_checkOnly, stopped = result.stopped;
    SyncCounts counts;
    int stores = 0;
    for (const FollowSync& sync : result.entries) {
        const SyncCounts c = CountsOf(sync, checkOnly);
        counts += c;
        // Counts the addresses with something new: entries with 3, 0 and 5 new albums make 2
        // stores and 8 albums.
        if (c.fresh > 0) ++stores;
    }
    if (m_downloadAfterCheck && !stopped) {
        // Cleared before the download starts, so that the download's own end is reported and does
        // not start another one.
        m_downloadAfterCheck = false;
        // Many albums at once are asked for first: a first sync of big stores is hours of downloading.
        if (counts.fresh > 0 &&
            (counts.fresh <= kAskAboveAlbums ||
             MessageBox::Confirm(
                 m_dialog && m_dialog->isVisible() ? static_cast<QWidget*>(m_dialog) : &m_window,
                 tr("将从%1个关注的地址下载%2个新相册，开始下载吗？").arg(stores).arg(counts.fresh)))) {
            reload();
            // start() refuses while running() is true, so the syncing mode has to be over when
            // this is reached. On success the report waits for the download's end; on refusal the
            // check's result is reported below.
            if (start(false)) return;
        }
    }
    // A stopped check gets here with the flag still set; left so, it would turn the next plain
    // check into a download.
    m_downloadAfterCheck = false;
    const int fresh = counts.fresh, downloaded = counts.downloaded, failed = counts.failed;
    QString text;
    if (stopped)
        text = tr("关注的检查已停止");
    else if (checkOnly)
        text = fresh > 0 ? tr("检查完成：共%n个新相册", nullptr, fresh) : tr("检查完成：没有新相册");
    else {
        text = tr("下载完成：下载了%1个新相册").arg(downloaded);
        if (failed > 0) text += tr("，") + FailedAlbumsText(failed);
    }
    const QString apart = FollowDialog::apartText(counts.protectedAlbums, counts.removed, 0);
    if (!stopped && !apart.isEmpty()) text += tr("；") + apart;
    setStatus(text);
    reload();
    // Said on the desktop too when the user is elsewhere: the reason to check in the background.
    if (!stopped && !m_window.isActiveWindow()) {
        if (checkOnly && fresh > 0)
            DesktopNotice::Send(QStringLiteral("Norvale"), tr("关注的地址有%n个新相册", nullptr, fresh));
        else if (!checkOnly && downloaded > 0)
            DesktopNotice::Send(QStringLiteral("Norvale"),
                                tr("关注的地址下载了%n个新相册", nullptr, downloaded));
    }
    // Comes once for a check followed by its download, because the return above skips it between
    // the two.
    emit jobEnded();
}

// The window shows the text even when the dialog was never opened.
void FollowCommands::setStatus(const QString& text) {
    if (m_dialog) m_dialog->setStatus(text);
    m_window.setDetailText(text);
}
