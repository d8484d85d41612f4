#include "app/MainWindow.h"

#include "app/DesktopNotice.h"
#include "app/FollowCommands.h"
#include "app/GridFiller.h"
#include "app/MenuCommands.h"
#include "app/TransferView.h"
#include "app/WindowGeometry.h"
#include "app/WindowJobEvents.h"
#include "base/AtomicFile.h"
#include "core/CompleteAlbums.h"
#include "core/JobState.h"
#include "core/MemberRecord.h"
#include "download/DownloadJob.h"
#include "download/VerifyFiles.h"
#include "listing/ListJob.h"
#include "listing/ListingProblems.h"
#include "settings/Settings.h"
#include "settings/TextSettings.h"
#include "site/ClassifyAddress.h"
#include "text/FixedTexts.h"
#include "ui/AlbumGrid.h"
#include "ui/FindDialog.h"
#include "ui/FolderChooser.h"
#include "ui/HistoryComboBox.h"
#include "ui/LoginBrowserDialog.h"
#include "ui/LoginProfile.h"
#include "ui/MessageBox.h"
#include "ui/UrlOpener.h"
#include "ui_MainWindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

MainWindow::MainWindow(JobState& state, SettingsStore& settings, QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::MainWindow>()), m_state(state), m_settings(settings),
      m_dataDir(settings.dataDir()), m_events(new WindowJobEvents(*this)) {
    m_ui->setupUi(this);
    m_filler = new GridFiller(*m_ui->albumGrid, m_albums, m_dataDir + QStringLiteral("tmp"), this);
    connect(m_filler, &GridFiller::pictureFailed, this,
            [this] { MessageBox::Show(this, QStringLiteral("err1")); });
    connect(m_ui->thumbnailBox, &QCheckBox::toggled, this, &MainWindow::onThumbnailToggled);
    connect(m_ui->findLink, &QLabel::linkActivated, this, &MainWindow::onFind);
    connect(m_ui->filterLink, &QLabel::linkActivated, this, &MainWindow::onFilter);
    connect(m_ui->exportLink, &QLabel::linkActivated, this, &MainWindow::onExport);
    connect(m_ui->clearFilterLink, &QLabel::linkActivated, this, [this] { applyFilter(QString()); });
    connect(m_ui->albumGrid, &QTableWidget::itemSelectionChanged, this, &MainWindow::updateSelectionLook);
    // At the narrowest window the address keeps room to be read; the site box gives way first.
    m_ui->addressBox->setMinimumWidth(m_ui->addressBox->fontMetrics().averageCharWidth() * 24);
    m_ui->siteBox->setMinimumWidth(m_ui->siteBox->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMM")));
    // The notice line keeps its room when it goes: the list does not jump when a listing starts.
    QSizePolicy keepRoom = m_ui->noticeLine->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_ui->noticeLine->setSizePolicy(keepRoom);
    m_ui->noticeLine->setText(FixedTextOf(FixedText::TopNotice));
    const QUrl questions = HelpPageAddress(HelpPage::Questions);
    if (questions.isValid())
        m_ui->makerLink->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                     .arg(questions.toString().toHtmlEscaped(), tr("软件咨询")));
    connect(m_ui->makerLink, &QLabel::linkActivated, this, [this](const QString& link) {
        const QUrl url(link);
        if (IsOpenableAddress(url)) openOnDesktop(url);
    });

    connect(m_ui->getAlbumsButton, &QPushButton::clicked, this, &MainWindow::onGetAlbums);
    connect(m_ui->downloadButton, &QPushButton::clicked, this, &MainWindow::onDownload);
    connect(m_ui->chooseFolderButton, &QPushButton::clicked, this, &MainWindow::onChooseFolder);
    connect(m_ui->openFolderButton, &QPushButton::clicked, this, &MainWindow::onOpenFolder);
    connect(m_ui->selectAllBox, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            const QSignalBlocker quiet(m_ui->newOnlyBox);
            m_ui->newOnlyBox->setChecked(false);
            m_ui->albumGrid->selectAll();
        } else {
            m_ui->albumGrid->clearSelection();
        }
    });
    connect(m_ui->newOnlyBox, &QCheckBox::toggled, this, &MainWindow::onNewOnlyToggled);
    connect(m_ui->addressBox, &QComboBox::editTextChanged, this, &MainWindow::classifyAddress);
    connect(m_ui->siteBox, &QComboBox::currentIndexChanged, this, &MainWindow::onSiteChanged);

    m_transfers = new TransferView({m_ui->albumGrid, m_ui->transferBar, m_ui->summaryLine,
                                    m_ui->summaryFolderLink, m_ui->retryLink, this},
                                   this);
    connect(m_transfers, &TransferView::openFolderRequested, this, [this](const QString& folder) {
        if (!folder.isEmpty()) openOnDesktop(QUrl::fromLocalFile(folder));
    });
    connect(m_transfers, &TransferView::retryRequested, this, &MainWindow::retryAlbums);

    m_menus = new MenuCommands(*this, settings, menuActions());
    m_follow = new FollowCommands(*this, settings,
                                  {m_ui->actionFollowCurrent, m_ui->actionManageFollowed,
                                   m_ui->actionCheckFollowed, m_ui->actionDownloadFollowed});
}

MenuActions MainWindow::menuActions() const {
    MenuActions menus;
    menus.popups = {m_ui->menuLogin,        m_ui->menuSettings, m_ui->menuFollow,
                    m_ui->menuImportExport, m_ui->menuTools,    m_ui->menuHelp};
    menus.importExportMenu = m_ui->menuImportExport;
    menus.spacer = m_ui->actionSpacer;
    menus.options = {{m_ui->actionFixFormat, DownloadOption::FixFormat},
                     {m_ui->actionFixOrder, DownloadOption::FixOrder},
                     {m_ui->actionNameFile, DownloadOption::NameFile},
                     {m_ui->actionListOnly, DownloadOption::ListOnly},
                     {m_ui->actionOpenFolder, DownloadOption::OpenFolder},
                     {m_ui->actionTaobaoMain, DownloadOption::TaobaoMain},
                     {m_ui->actionSkipKnown, DownloadOption::SkipKnown},
                     {m_ui->actionYupooLarge, DownloadOption::Large},
                     {m_ui->actionTaobaoDesc, DownloadOption::TaobaoDesc}};
    menus.yupooLarge = m_ui->actionYupooLarge;
    menus.taobaoOptions = {m_ui->actionTaobaoMain, m_ui->actionTaobaoDesc};
    menus.logins = {{m_ui->actionLoginQq, LoginSite::Qq},
                    {m_ui->actionLoginTencentWeibo, LoginSite::TencentWeibo},
                    {m_ui->actionLoginBaidu, LoginSite::Baidu},
                    {m_ui->actionLoginNetease, LoginSite::Netease},
                    {m_ui->actionLoginRenren, LoginSite::Renren},
                    {m_ui->actionLoginYupoo, LoginSite::Yupoo},
                    {m_ui->actionLoginMoko, LoginSite::Moko},
                    {m_ui->actionLoginSinaWeibo, LoginSite::SinaWeibo},
                    {m_ui->actionLoginTaobao, LoginSite::Taobao},
                    {m_ui->actionLogin56, LoginSite::Site56},
                    {m_ui->actionLoginHupu, LoginSite::Hupu},
                    {m_ui->actionLoginCustom, LoginSite::Custom}};
    menus.downloadSettings = m_ui->actionDownloadSettings;
    menus.fileNameSettings = m_ui->actionFileNameSettings;
    menus.proxySettings = m_ui->actionProxySettings;
    menus.checkFiles = m_ui->actionCheckFiles;
    menus.usage = m_ui->actionUsage;
    menus.consult = m_ui->actionConsult;
    menus.feedback = m_ui->actionFeedback;
    menus.fileTools = m_ui->actionFileTools;
    menus.version = m_ui->actionVersion;
    return menus;
}

MainWindow::~MainWindow() {
    m_follow->stopAndWait();
    stopJobsAndWait();
    if (m_checkThread.joinable()) m_checkThread.join();
    // A browser page must go before the profile it lives in.
    delete m_loginWindow;
    delete m_loginProfile;
}

QString MainWindow::DefaultSaveFolder(const QString& currentFolder, bool fromDesktop) {
    QString folder = currentFolder;
    if (!folder.endsWith(u'/')) folder += u'/';
    const QString lower = folder.toLower();
    if (fromDesktop || lower.contains(QLatin1String("/temp/")) || lower.contains(QLatin1String("/locals"))) {
        QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!docs.endsWith(u'/')) docs += u'/';
        folder = docs + QStringLiteral("Norvale/");
        QDir().mkpath(folder);
    }
    return folder;
}

QString MainWindow::DroppedFolder(const QString& dropped) {
    QString path = dropped;
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < path.lastIndexOf(u'.')) path = slash >= 0 ? path.left(slash) : QString();
    if (!path.endsWith(u'/')) path += u'/';
    return path;
}

void MainWindow::initialise(const QString& startAddress, bool fromDesktop) {
    ApplyLimitRate(m_dataDir);
    ApplyStartProxy(m_dataDir);
    QString address = startAddress.trimmed();
    if (address.isEmpty()) {
        const QString clip = QGuiApplication::clipboard()->text().trimmed();
        if (clip.size() >= 1 && clip.size() <= 199) address = clip;
    }
    if (!address.isEmpty()) m_ui->addressBox->setEditText(address);
    m_ui->savePathBox->setEditText(DefaultSaveFolder(QDir::currentPath(), fromDesktop));

    m_settings.load();
    m_ui->addressBox->clearEntries();
    m_ui->savePathBox->clearEntries();
    for (const QString& e : m_settings.history(HistoryKind::Address))
        m_ui->addressBox->AddEntry(e);
    const QStringList paths = m_settings.history(HistoryKind::SaveFolder);
    for (const QString& e : paths)
        m_ui->savePathBox->AddEntry(e);
    if (!paths.isEmpty()) m_ui->savePathBox->setEditText(paths.first());
}

void MainWindow::startupDone(const QStringList& siteNames) {
    {
        const QSignalBlocker quiet(m_ui->siteBox);
        m_ui->siteBox->clear();
        for (const QString& name : siteNames)
            m_ui->siteBox->addItem(ShownSiteName(name));
        m_ui->siteBox->setCurrentIndex(7);
    }
    onSiteChanged(m_ui->siteBox->currentIndex());
    classifyAddress();
    m_state.started = 1;
    restoreWindowGeometry();
    show();
    raise();
    activateWindow();
    m_ui->addressBox->setFocus();
}

void MainWindow::onSiteChanged(int index) {
    // The jobs serve the photo site whatever the box shows; the QQ box is the box's own.
    if (index == 0) {
        m_ui->qqKindBox->clear();
        m_ui->qqKindBox->addItems({tr("QQ空间相册"), tr("QQ群相册"), tr("腾讯微博相册")});
        m_ui->qqKindBox->show();
        m_ui->qqKindBox->setCurrentIndex(0);
    } else {
        m_ui->qqKindBox->hide();
    }
}

void MainWindow::classifyAddress() {
    const AddressClass c = ClassifyAddress(m_ui->addressBox->currentText(), m_ui->siteBox->currentIndex());
    if (!c.changed) return;
    {
        const QSignalBlocker quiet(m_ui->siteBox);
        m_ui->siteBox->setCurrentIndex(c.site);
    }
    onSiteChanged(c.site);
    if (c.site == 0 && c.qqSubType > 0) m_ui->qqKindBox->setCurrentIndex(c.qqSubType);
}

int MainWindow::qqKind() const {
    return m_ui->qqKindBox->currentIndex();
}

void MainWindow::checkFiles() {
    const QString save = savePathText().trimmed();
    QStringList folders;
    if (!m_member.ownerFolder.isEmpty()) {
        const QString folder = MemberFolderOf(save, m_member);
        if (MemberRecord(folder).open(false)) folders.append(folder);
    } else {
        folders = RecordedMemberFolders(save);
    }
    if (folders.isEmpty()) {
        MessageBox::Show(this, tr("这里还没有下载记录：%1").arg(save));
        return;
    }
    if (m_checkThread.joinable()) m_checkThread.join(); // the last check has ended: its action was off
    m_ui->actionCheckFiles->setEnabled(false);
    const QString stage = m_ui->stageLine->text(); // back once the check is over
    setStageText(tr("正在检查文件..."));
    m_checkThread = std::thread([this, folders, stage] {
        int files = 0, problems = 0;
        for (const QString& folder : folders) {
            const FolderCheck check = CheckMemberFolder(folder);
            files += check.files;
            problems += static_cast<int>(check.problems.size());
        }
        QMetaObject::invokeMethod(
            this,
            [this, files, problems, stage] {
                m_ui->actionCheckFiles->setEnabled(true);
                setStageText(stage);
                MessageBox::Show(this, problems == 0
                                           ? tr("检查了%n个文件，都完好", nullptr, files)
                                           : tr("检查了%1个文件：%2个缺少或损坏。这些相册不再算作已下载，"
                                                "勾选“只选新相册”再下载即可补回。")
                                                 .arg(files)
                                                 .arg(problems));
            },
            Qt::QueuedConnection);
    });
}

void MainWindow::showServiceStatus(const QString& text) {
    m_ui->serviceLine->setText(text);
}

void MainWindow::showUpdateLink(const QUrl& address) {
    m_ui->updateLink->show();
    connect(m_ui->updateLink, &QLabel::linkActivated, m_ui->updateLink, [this, address] {
        if (!UrlOpener::OpenWebAddress(address)) openOnDesktop(address);
    });
}

void MainWindow::setStageText(const QString& text) {
    m_ui->stageLine->setText(text);
}

void MainWindow::setDetailText(const QString& text) {
    m_ui->detailLine->setText(text);
}

void MainWindow::clearAlbumGrid() {
    m_events->dropPendingRows();
    clearSelectionBoxes();
    ClearAlbums(m_albums);
    m_member = {};
    m_filler->newListing();
}

void MainWindow::addAlbumRows(const QList<AlbumRecord>& rows) {
    for (const AlbumRecord& record : rows) {
        // The listing named it for its row already: kept as it is, at its place in the listing.
        if (record.listIndex != AlbumCount(m_albums)) continue;
        m_albums.records.push_back(record);
        m_filler->add(record.listIndex, record);
    }
}

void MainWindow::listingEnded(const Listing& listing) {
    m_member = listing.member;
    const int n = AlbumCount(m_albums);
    leaveListingLook(n > 0);
    if (n > 0 && m_settings.addHistory(HistoryKind::Address, listing.address))
        m_ui->addressBox->AddEntry(listing.address);
    if (std::exchange(m_selectNewWhenListed, false) && n > 0) m_ui->newOnlyBox->setChecked(true);
}

bool MainWindow::openFollowed(const QString& address, const QString& save) {
    if (m_state.listState.load() != LIST_IDLE || m_state.downloadState.load() != DOWN_IDLE) {
        MessageBox::Show(this, tr("请等当前任务结束后再打开"));
        return false;
    }
    m_ui->addressBox->setEditText(address);
    takeSaveFolder(save);
    m_selectNewWhenListed = true;
    onGetAlbums();
    m_selectNewWhenListed = m_state.listState.load() != LIST_IDLE; // nothing started: nothing to select
    return true;
}

QList<int> MainWindow::selectedAlbums() const {
    return m_ui->albumGrid->selectedAlbums();
}

void MainWindow::updateAlbumCaption() {
    const int n = AlbumCount(m_albums);
    if (m_listingLook) {
        m_ui->albumGroup->setTitle(tr("相册列表"));
    } else if (!m_filler->shownFilter().isEmpty()) {
        // A filtered list says how much of the listing it shows, and how to see all of it again.
        const int shown = m_filler->thumbnails() ? n : m_ui->albumGrid->rowCount();
        m_ui->albumGroup->setTitle(tr("相册列表(显示%1个，共%2个)").arg(shown).arg(n));
    } else {
        m_ui->albumGroup->setTitle(tr("相册列表(共%n个)", nullptr, n));
    }
    m_ui->clearFilterLink->setVisible(!m_listingLook && !m_filler->shownFilter().isEmpty());
}

void MainWindow::updateSelectionLook() {
    const int chosen = static_cast<int>(selectedAlbums().size());
    m_ui->selectedCountLine->setText(chosen > 0 ? tr("已选%n个", nullptr, chosen) : QString());
    // "下载" starts nothing without albums; while a job runs it is the stop button and stays as it is.
    if (!m_listingLook && !m_downloadLook) m_ui->downloadButton->setEnabled(chosen > 0);
}

void MainWindow::enterListingLook() {
    for (QWidget* w : {static_cast<QWidget*>(m_ui->siteBox), static_cast<QWidget*>(m_ui->downloadButton),
                       static_cast<QWidget*>(m_ui->addressBox), static_cast<QWidget*>(m_ui->thumbnailBox)})
        w->setEnabled(false);
    clearSelectionBoxes();
    m_listingLook = true;
    updateAlbumCaption();
    m_ui->getAlbumsButton->setText(tr("终止获取"));
    m_ui->stageLine->setText(tr("正在获取相册列表，请稍等..."));
    m_ui->detailLine->clear();
    m_ui->noticeLine->hide();
    m_transfers->clear();
    enableGridLinks(false);
}

void MainWindow::leaveListingLook(bool albumsFound) {
    m_listingLook = false;
    if (!m_filler->thumbnails() && albumsFound) m_ui->albumGrid->resizeRowsToContents();
    updateAlbumCaption();
    m_ui->siteBox->setEnabled(true);
    m_ui->downloadButton->setEnabled(albumsFound && !selectedAlbums().isEmpty());
    m_ui->getAlbumsButton->setText(tr("获取相册"));
    m_ui->addressBox->setEnabled(true);
    m_ui->thumbnailBox->setEnabled(true);
    enableGridLinks(true);
}

void MainWindow::enableGridLinks(bool enabled) {
    // Find and filter work on the list layout only.
    m_ui->findLink->setEnabled(enabled && !m_filler->thumbnails());
    m_ui->filterLink->setEnabled(enabled && !m_filler->thumbnails());
    m_ui->exportLink->setEnabled(enabled);
}

void MainWindow::clearSelectionBoxes() {
    m_ui->selectAllBox->setChecked(false);
    m_ui->newOnlyBox->setChecked(false);
}

void MainWindow::onNewOnlyToggled(bool on) {
    if (!on) {
        m_ui->albumGrid->clearSelection();
        return;
    }
    {
        const QSignalBlocker quiet(m_ui->selectAllBox);
        m_ui->selectAllBox->setChecked(false);
    }
    // The record as it is now: albums finished since the listing are no longer new.
    const QList<int> fresh = NewAlbums(m_albums, MemberFolderOf(savePathText(), m_member));
    m_ui->albumGrid->SelectAlbums(QSet<int>(fresh.begin(), fresh.end()));
}

void MainWindow::onThumbnailToggled(bool on) {
    if (m_revertingLayoutBox) return;
    if (m_filler->modeSwitch() != MODE_SWITCH_IDLE) {
        if (MessageBox::Show(this, tr("模式转换未完成,是否中断?"), true, tr("提示"))) m_filler->stopRebuild();
        m_revertingLayoutBox = true;
        m_ui->thumbnailBox->setChecked(!on); // the box keeps the state of the switch that runs
        m_revertingLayoutBox = false;
        return;
    }
    if (on && m_findWindow) m_findWindow->hide();
    // The albums chosen in one layout stay chosen in the other; so do the boxes that chose them.
    const QList<int> chosen = m_ui->albumGrid->selectedAlbums();
    const bool all = m_ui->selectAllBox->isChecked(), newOnly = m_ui->newOnlyBox->isChecked();
    {
        const QSignalBlocker quietAll(m_ui->selectAllBox), quietNew(m_ui->newOnlyBox);
        clearSelectionBoxes();
    }
    m_filler->switchLayout(on);
    m_ui->albumGrid->SelectAlbums(QSet<int>(chosen.cbegin(), chosen.cend()));
    updateAlbumCaption();
    {
        const QSignalBlocker quietAll(m_ui->selectAllBox), quietNew(m_ui->newOnlyBox);
        m_ui->selectAllBox->setChecked(all);
        m_ui->newOnlyBox->setChecked(newOnly);
    }
    enableGridLinks(true);
}

void MainWindow::onFind() {
    if (!m_findWindow) m_findWindow = new FindDialog(FindDialog::SearchMode, this);
    m_findWindow->setGrid(m_ui->albumGrid);
    m_findWindow->setMode(FindDialog::SearchMode);
    m_findWindow->show();
    m_findWindow->move(geometry().center() - m_findWindow->rect().center());
    m_findWindow->raise();
    m_findWindow->activateWindow();
}

void MainWindow::onFilter() {
    if (m_findWindow) m_findWindow->hide();
    FindDialog prompt(FindDialog::FilterMode);
    if (prompt.exec() != QDialog::Accepted) return;
    applyFilter(prompt.keyword());
}

void MainWindow::applyFilter(const QString& keyword) {
    // The chosen albums that keep their rows stay chosen; "全选" and "只选新相册" spoke of the rows before.
    const QList<int> chosen = selectedAlbums();
    {
        const QSignalBlocker quietAll(m_ui->selectAllBox), quietNew(m_ui->newOnlyBox);
        clearSelectionBoxes();
    }
    m_filler->filter(keyword);
    m_ui->albumGrid->SelectAlbums(QSet<int>(chosen.cbegin(), chosen.cend()));
    updateAlbumCaption();
}

void MainWindow::onExport() {
    const QString path =
        FolderChooser::ChooseSaveFile(this, tr("导出后，自行调整列宽(*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty()) return;
    // Through a temporary file: a failed export never leaves half a file where an older one was.
    if (!WriteFileAtomically(path, m_ui->albumGrid->CsvBytes(), 0666, true))
        MessageBox::Show(this, tr("无法写入文件：") + path);
}

// The controls a download locks: nothing that changes the album list, the address or the save folder.
QList<QWidget*> MainWindow::lockedWhileDownloading() const {
    return {m_ui->siteBox, m_ui->getAlbumsButton, m_ui->chooseFolderButton, m_ui->addressBox,
            m_ui->savePathBox};
}

void MainWindow::enterDownloadLook(const DownloadStart& start) {
    m_downloadLook = true;
    m_jobFolder = start.memberFolder;
    m_transfers->begin(start.albums, start.listedCounts);
    m_ui->downloadButton->setText(tr("终止下载"));
    for (QWidget* w : lockedWhileDownloading())
        w->setEnabled(false);
}

void MainWindow::leaveDownloadLook() {
    // The job writes the stage and detail lines itself ("下载完毕", failures).
    m_downloadLook = false;
    m_ui->downloadButton->setText(tr("下载"));
    for (QWidget* w : lockedWhileDownloading())
        w->setEnabled(true);
    updateSelectionLook();
}

void MainWindow::showDownloadProgress(const DownloadProgress& progress) {
    m_transfers->progress(progress);
}

void MainWindow::albumFinished(const AlbumOutcome& outcome) {
    // The grid's remark says so from the next layout or listing on.
    if (outcome.recorded) SetAlbumComplete(m_albums, outcome.albumIndex);
    m_transfers->albumFinished(outcome);
}

void MainWindow::downloadEnded(const DownloadEnd& end) {
    m_lastDownloadEnd = end;
    leaveDownloadLook();
    m_transfers->end(end.stopped, m_jobFolder, end.failedPictures);
    if (!end.folderToOpen.isEmpty()) openOnDesktop(QUrl::fromLocalFile(end.folderToOpen));
    // A long job that ended while the user looked elsewhere is worth a word on the desktop.
    if (m_transfers->lastJobMs() > 60 * 1000 && !isActiveWindow() && !m_transfers->summaryText().isEmpty())
        DesktopNotice::Send(QStringLiteral("Norvale"), m_transfers->summaryText());
}

void MainWindow::retryAlbums(const QList<int>& albums) {
    if (albums.isEmpty() || m_state.downloadState.load() != DOWN_IDLE ||
        m_state.listState.load() != LIST_IDLE)
        return;
    m_ui->albumGrid->SelectAlbums(QSet<int>(albums.cbegin(), albums.cend()));
    onDownload();
}

QString MainWindow::addressText() const {
    return m_ui->addressBox->currentText();
}

QString MainWindow::savePathText() const {
    return m_ui->savePathBox->currentText();
}

LoginProfile& MainWindow::loginProfile() {
    if (!m_loginProfile)
        m_loginProfile = new LoginProfile(m_dataDir + QStringLiteral("browser"), this);
    else
        m_loginProfile->pushStoreCookies(); // what jobs and imports added since the last window
    return *m_loginProfile;
}

void MainWindow::openLoginBrowser(const QString& address, std::function<void(int)> done) {
    auto* browser = new LoginBrowserDialog(loginProfile().profile(), address, this);
    browser->setObjectName(QStringLiteral("loginBrowser"));
    browser->setAttribute(Qt::WA_DeleteOnClose);
    connect(browser, &QDialog::finished, this, [done = std::move(done)](int result) { done(result); });
    browser->open(); // modal to the window, without a nested event loop
}

void MainWindow::openLoginWindow(const QString& address) {
    delete m_loginWindow; // at most one: the previous one closes
    m_loginWindow = new LoginBrowserDialog(loginProfile().profile(), address, this);
    m_loginWindow->setObjectName(QStringLiteral("loginWindow"));
    m_loginWindow->show();
}

void MainWindow::takeSaveFolder(QString path) {
    if (!path.endsWith(u'/')) path += u'/';
    m_ui->savePathBox->setEditText(path);
    if (m_settings.addHistory(HistoryKind::SaveFolder, path)) m_ui->savePathBox->AddEntry(path);
}

void MainWindow::onGetAlbums() {
    if (m_state.started.load() != 1) return;
    if (m_state.listState.load() != LIST_IDLE) {
        m_state.requestListStop();
        return;
    }
    // The list stays until the address is accepted.
    const QString address = addressText().trimmed();
    if (const QString problem = AddressProblem(address); !problem.isEmpty()) {
        MessageBox::Show(this, problem);
        return;
    }
    clearAlbumGrid();
    StartListJob(m_state, {address, savePathText(), ReadSkipTitles(m_settings.dataDir())}, *m_events,
                 *m_events);
}

void MainWindow::onDownload() {
    if (m_state.downloadState.load() != DOWN_IDLE) {
        m_state.requestDownloadStop();
        return;
    }
    // Nothing chosen: a word, and nothing starts.
    if (selectedAlbums().isEmpty()) {
        MessageBox::Show(this, NoAlbumSelectedNotice());
        return;
    }
    StartDownloadJob(m_state,
                     MakeDownloadRequest(m_albums.records, selectedAlbums(), savePathText(), m_member,
                                         m_settings.downloadOptions()),
                     *m_events, *m_events);
}

void MainWindow::onChooseFolder() {
    const QString folder = FolderChooser::Choose(this, tr("请选择文件保存目录："));
    if (!folder.isEmpty()) takeSaveFolder(folder);
}

void MainWindow::onOpenFolder() {
    const QString folder = m_state.poolRunning.load() ? m_state.albumFolder() : savePathText().trimmed();
    if (!folder.isEmpty()) openOnDesktop(QUrl::fromLocalFile(folder));
}

void MainWindow::openOnDesktop(const QUrl& url) {
    if (UrlOpener::Open(url)) return;
    // No file manager or browser took it: said in the window, where the user looks.
    const QString what = url.isLocalFile() ? url.toLocalFile() : url.toString();
    setDetailText(url.isLocalFile() ? tr("无法打开文件夹：%1（没有找到文件管理器）").arg(what)
                                    : tr("无法打开网页：%1（没有找到浏览器）").arg(what));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    const QString folder = DroppedFolder(urls.first().toLocalFile());
    if (!folder.isEmpty()) takeSaveFolder(folder);
    event->acceptProposedAction();
}

void MainWindow::stopJobsAndWait() {
    // Nothing of a job waits for the window any more; the stop ends transfers within about a second, and
    // a picture in flight leaves no file.
    m_events->beginClosing();
    m_state.requestStop();
    m_state.waitForJobs();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Only what no control took arrives here: a pop-up, a list or a dialog has had its Escape and Enter.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Escape:
            closeOnEscape();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The grid takes Enter for its rows: a list is never fetched again from there.
            if (focusWidget() != m_ui->albumGrid && m_ui->getAlbumsButton->isEnabled())
                m_ui->getAlbumsButton->click();
            return;
        default:
            break;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::closeOnEscape() {
    close(); // asks in closeEvent while a job runs
}

bool MainWindow::mayQuit() {
    const bool downloading = m_state.downloadState.load() != DOWN_IDLE;
    const bool listing = m_state.listState.load() != LIST_IDLE;
    if (!downloading && !listing) return true;
    // Quitting loses work: the safe answer is the default, so Enter keeps the job.
    const QString question = downloading ? tr("正在下载，确定退出？") : tr("正在获取相册，确定退出？");
    return MessageBox::Confirm(this, question);
}

void MainWindow::restoreWindowGeometry() {
    const WindowGeometry saved = WindowGeometry::Load(m_dataDir);
    if (!saved.geometry.isEmpty()) QMainWindow::restoreGeometry(saved.geometry);
    if (!saved.columns.isEmpty()) m_ui->albumGrid->horizontalHeader()->restoreState(saved.columns);
    m_ui->albumGrid->showStateColumn(false); // a job's column is not part of the layout
    if (saved.thumbnails) m_ui->thumbnailBox->setChecked(true);
    fitToScreen();
}

void MainWindow::fitToScreen() {
    // A large scale or a smaller screen than last time: the whole window, buttons included, stays reachable.
    const QScreen* shown = screen();
    if (!shown) return;
    // Called before the window shows: there is no frame yet to allow for.
    const QRect room = shown->availableGeometry();
    const QSize fitted = size().boundedTo(room.size());
    if (fitted != size()) resize(fitted);
    const QPoint at(std::clamp(x(), room.left(), std::max(room.left(), room.right() - width() + 1)),
                    std::clamp(y(), room.top(), std::max(room.top(), room.bottom() - height() + 1)));
    if (at != pos()) move(at);
}

void MainWindow::rememberWindowGeometry() {
    // Only a window that was shown has a size worth keeping.
    if (!isVisible()) return;
    WindowGeometry g = WindowGeometry::Load(m_dataDir);
    g.geometry = QMainWindow::saveGeometry();
    if (!m_filler->thumbnails()) g.columns = m_ui->albumGrid->horizontalHeader()->saveState();
    g.thumbnails = m_filler->thumbnails();
    g.save(m_dataDir);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!mayQuit()) {
        event->ignore();
        return;
    }
    rememberWindowGeometry();
    stopJobsAndWait();
    event->accept();
}
