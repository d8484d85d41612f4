#include "app/MainWindow.h"

#include "app/FollowCommands.h"
#include "app/GridFiller.h"
#include "app/JobController.h"
#include "app/ListTools.h"
#include "app/MenuCommands.h"
#include "app/RowMenu.h"
#include "app/TransferView.h"
#include "app/WindowGeometry.h"
#include "settings/Settings.h"
#include "site/ClassifyAddress.h"
#include "text/FixedTexts.h"
#include "ui/AlbumGrid.h"
#include "ui/FolderChooser.h"
#include "ui/HistoryComboBox.h"
#include "ui/LoginBrowserDialog.h"
#include "ui/LoginProfile.h"
#include "ui/MessageBox.h"
#include "ui/UrlOpener.h"
#include "ui_MainWindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>

MainWindow::MainWindow(JobRunner& runner, SettingsStore& settings, QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::MainWindow>()), m_settings(settings),
      m_dataDir(settings.dataDir()) {
    m_ui->setupUi(this);
    m_jobs = new JobController(runner, *this, settings);
    m_filler = new GridFiller(*m_ui->albumGrid, m_jobs->albums(), m_dataDir + QStringLiteral("tmp"), this);
    connect(m_filler, &GridFiller::pictureFailed, this,
            [this] { MessageBox::Show(this, QStringLiteral("err1")); });
    m_tools = new ListTools({m_ui->albumGrid, m_ui->albumGroup, m_ui->selectAllBox, m_ui->newOnlyBox,
                             m_ui->thumbnailBox, m_ui->selectedCountLine, m_ui->findLink, m_ui->filterLink,
                             m_ui->clearFilterLink, m_ui->exportLink},
                            *m_filler, *m_jobs, *this);
    new RowMenu(*m_ui->albumGrid, *m_jobs, *this);
    connect(m_tools, &ListTools::selectionChanged, this, &MainWindow::updateActionState);
    connect(m_jobs, &JobController::modeChanged, this, [this] {
        updateActionState();
        updateAlbumCaption();
    });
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

    connect(m_ui->getAlbumsButton, &QPushButton::clicked, m_jobs, &JobController::getAlbumsPressed);
    connect(m_ui->downloadButton, &QPushButton::clicked, m_jobs, &JobController::downloadPressed);
    connect(m_ui->relistLink, &QLabel::linkActivated, m_jobs, &JobController::relist);
    connect(m_ui->chooseFolderButton, &QPushButton::clicked, this, &MainWindow::onChooseFolder);
    connect(m_ui->openFolderButton, &QPushButton::clicked, this, &MainWindow::onOpenFolder);
    connect(m_ui->addressBox, &QComboBox::editTextChanged, this, &MainWindow::classifyAddress);
    connect(m_ui->siteBox, &QComboBox::currentIndexChanged, this, &MainWindow::onSiteChanged);

    m_transfers = new TransferView({m_ui->albumGrid, m_ui->transferBar, m_ui->summaryLine,
                                    m_ui->summaryFolderLink, m_ui->retryLink, this},
                                   this);
    connect(m_transfers, &TransferView::openFolderRequested, this, [this](const QString& folder) {
        if (!folder.isEmpty()) openOnDesktop(QUrl::fromLocalFile(folder));
    });
    connect(m_transfers, &TransferView::retryRequested, m_jobs, &JobController::retry);

    m_menus = new MenuCommands(*this, settings, menuActions());
    m_follow = new FollowCommands(*this, settings,
                                  {m_ui->actionFollowCurrent, m_ui->actionManageFollowed,
                                   m_ui->actionCheckFollowed, m_ui->actionDownloadFollowed});
    updateActionState();
}

// The jobs are stopped while the form still exists. The controller is a child of the window and
// would otherwise be deleted only by the base class, after m_ui is gone.
MainWindow::~MainWindow() {
    m_jobs->stopAllAndWait();
    // A browser page must go before the profile it lives in.
    delete m_loginWindow;
    // Both objects are children of the window. Deleting them by hand also takes them off its list
    // of children, so the base class does not delete them a second time.
    delete m_loginProfile;
}

// Pairs each option and login action with the enum value it stands for. An action added to the
// form does not reach MenuCommands until it is entered here.
MenuActions MainWindow::menuActions() const {
    MenuActions menus;
    menus.popups = {m_ui->menuLogin,        m_ui->menuSettings, m_ui->menuFollow,
                    m_ui->menuImportExport, m_ui->menuTools,    m_ui->menuHelp};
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

// Returns a folder that ends in a slash. The slash is added before the test, so a path ending in
// /Temp is caught as well: /home/u/Temp becomes the Norvale folder under the documents folder,
// while /home/u/pics just becomes /home/u/pics/. Only the documents branch creates its folder; a
// failure to create it is not reported here.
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

// Decides from the text alone, without looking at the disk: a dot after the last slash marks a
// file, and its name is cut off. /a/b.jpg gives /a/, /a/b gives /a/b/, and /b.jpg gives /. With
// neither dot nor slash both positions are -1, so nothing is cut.
QString MainWindow::DroppedFolder(const QString& dropped) {
    QString path = dropped;
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < path.lastIndexOf(u'.')) path = slash >= 0 ? path.left(slash) : QString();
    if (!path.endsWith(u'/')) path += u'/';
    return path;
}

void MainWindow::initialise(const QString& startAddress, bool fromDesktop) {
    QString address = startAddress.trimmed();
    if (address.isEmpty()) {
        const QString clip = QGuiApplication::clipboard()->text().trimmed();
        // The clipboard is used only when no start address was given, and only with 1 to 199
        // characters, so a long copied text does not land in the address box.
        if (clip.size() >= 1 && clip.size() <= 199) address = clip;
    }
    if (!address.isEmpty()) m_ui->addressBox->setEditText(address);
    // A first value only: the newest step below replaces it with the first saved folder if the
    // history has one.
    m_ui->savePathBox->setEditText(DefaultSaveFolder(QDir::currentPath(), fromDesktop));

    m_settings.load();
    m_ui->addressBox->clearEntries();
    m_ui->savePathBox->clearEntries();
    for (const QString& e : m_settings.history(HistoryKind::Address))
        m_ui->addressBox->AddEntry(e);
    const QStringList paths = m_settings.history(HistoryKind::SaveFolder);
    for (const QString& e : paths)
        m_ui->savePathBox->AddEntry(e);
    // With an empty history the default set above stays.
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
    m_jobs->setStarted();
    m_keptAddress = addressText();
    restoreWindowGeometry();
    m_jobs->restoreLastListing();
    show();
    raise();
    activateWindow();
    m_ui->addressBox->setFocus();
}

// For index 0 the QQ box is refilled and goes back to its first entry each time, so an earlier
// choice there is lost. For other sites it is only hidden and keeps its content.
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
        // Without the blocker a changed index would run onSiteChanged through the signal and then
        // again below. The direct call is still needed, because setting the index it already has
        // sends no signal.
        const QSignalBlocker quiet(m_ui->siteBox);
        m_ui->siteBox->setCurrentIndex(c.site);
    }
    onSiteChanged(c.site);
    // Comes after onSiteChanged, which has just put the QQ box back to 0; set earlier, the kind
    // found in the address would be lost.
    if (c.site == 0 && c.qqSubType > 0) m_ui->qqKindBox->setCurrentIndex(c.qqSubType);
}

// The box keeps its last choice while hidden, so the value describes the address only while site 0
// is selected.
int MainWindow::qqKind() const {
    return m_ui->qqKindBox->currentIndex();
}

void MainWindow::showServiceStatus(const QString& text) {
    m_ui->serviceLine->setText(text);
}

// Each call adds a connection that holds its own address, so after a second call one click would
// open both. If the web opener refuses, openOnDesktop tries and reports a failure in the detail
// line.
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

QString MainWindow::addressText() const {
    return m_ui->addressBox->currentText();
}

QString MainWindow::savePathText() const {
    return m_ui->savePathBox->currentText();
}

// The profile is made at the first login window and kept until the destructor, so windows opened
// later share it.
LoginProfile& MainWindow::loginProfile() {
    if (!m_loginProfile)
        m_loginProfile = new LoginProfile(m_dataDir + QStringLiteral("browser"), this);
    else
        m_loginProfile->pushStoreCookies(); // what jobs and imports added since the last window
    return *m_loginProfile;
}

// Returns at once; the result comes later through done, which must not be empty, as calling an
// empty std::function throws. The dialog deletes itself when closed, so no pointer to it is kept.
void MainWindow::openLoginBrowser(const QString& address, std::function<void(int)> done) {
    auto* browser = new LoginBrowserDialog(loginProfile().profile(), address, this);
    browser->setObjectName(QStringLiteral("loginBrowser"));
    browser->setAttribute(Qt::WA_DeleteOnClose);
    connect(browser, &QDialog::finished, this, [done = std::move(done)](int result) { done(result); });
    browser->open(); // modal to the window, without a nested event loop
}

void MainWindow::openLoginWindow(const QString& address) {
    // The first call finds a null pointer, and deleting that does nothing.
    delete m_loginWindow; // at most one: the previous one closes
    m_loginWindow = new LoginBrowserDialog(loginProfile().profile(), address, this);
    m_loginWindow->setObjectName(QStringLiteral("loginWindow"));
    m_loginWindow->show();
}

void MainWindow::takeSaveFolder(QString path) {
    // The closing slash makes /a/b and /a/b/ the same text, so they do not become two history
    // entries.
    if (!path.endsWith(u'/')) path += u'/';
    m_ui->savePathBox->setEditText(path);
    if (m_settings.addHistory(HistoryKind::SaveFolder, path)) m_ui->savePathBox->AddEntry(path);
}

void MainWindow::onChooseFolder() {
    const QString folder = FolderChooser::Choose(this, tr("请选择文件保存目录："));
    if (!folder.isEmpty()) takeSaveFolder(folder);
}

void MainWindow::openOnDesktop(const QUrl& url) {
    if (UrlOpener::Open(url)) return;
    // No file manager or browser took it: said in the window, where the user looks.
    const QString what = url.isLocalFile() ? url.toLocalFile() : url.toString();
    const QFileInfo local(url.toLocalFile()); // a page may be a file: the usage notes are
    const bool folder = url.isLocalFile() && !local.isFile() && local.suffix() != QLatin1String("html");
    setDetailText(folder ? tr("无法打开文件夹：%1（没有找到文件管理器）").arg(what)
                         : tr("无法打开网页：%1（没有找到浏览器）").arg(what));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only the first URL decides, here and in dropEvent. hasUrls is asked before it, since first()
    // must not be called on an empty list.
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

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Only what no control took arrives here: a pop-up, a list or a dialog has had its Escape and Enter.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        const bool listing = m_jobs->mode().testFlag(WindowMode::Listing);
        switch (event->key()) {
        case Qt::Key_Escape:
            // One layer at a time, and never the listing's albums with the window: a running listing stops
            // first, then an edited address goes back to the one listed, and only then does the window close.
            if (listing) {
                m_jobs->getAlbumsPressed();
            } else if (addressBoxHasFocus() && addressText() != m_keptAddress) {
                setAddressText(m_keptAddress);
                m_ui->addressBox->lineEdit()->selectAll();
            } else {
                close(); // asks in closeEvent while a job runs
            }
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A second Enter never stops the listing the first one started.
            if (listing) {
                setStageText(tr("正在获取相册列表；按“终止获取”或 Esc 键可以终止"));
                return;
            }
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

bool MainWindow::addressBoxHasFocus() const {
    const QWidget* focus = focusWidget();
    return focus && (focus == m_ui->addressBox || m_ui->addressBox->isAncestorOf(focus));
}

void MainWindow::keepAddress(const QString& address) {
    m_keptAddress = address;
}

void MainWindow::restoreWindowGeometry() {
    const WindowGeometry saved = WindowGeometry::Load(m_dataDir);
    if (!saved.geometry.isEmpty()) QMainWindow::restoreGeometry(saved.geometry);
    // The column state was saved from the list layout, so it is put back before the thumbnail box
    // below can switch the layout.
    if (!saved.columns.isEmpty()) m_ui->albumGrid->horizontalHeader()->restoreState(saved.columns);
    m_ui->albumGrid->showStateColumn(false); // a job's column is not part of the layout
    // Ticking the box sends its toggled signal, and the list tools then switch the layout as they
    // would for the user.
    if (saved.thumbnails) m_ui->thumbnailBox->setChecked(true);
    fitToScreen();
}

void MainWindow::fitToScreen() {
    // A large scale or a smaller screen than last time: the whole window, buttons included, stays reachable.
    const QScreen* shown = screen();
    if (!shown) return;
    // Called before the window shows: there is no frame yet to allow for.
    const QRect room = shown->availableGeometry();
    // The size is only ever reduced. A minimum size larger than the screen still wins in resize,
    // so the window may stay bigger than the room.
    const QSize fitted = size().boundedTo(room.size());
    if (fitted != size()) resize(fitted);
    // QRect::right() is left plus width minus 1, hence the plus 1. With room from 0 to 1919 and a
    // window 800 wide, the largest x is 1919 - 800 + 1 = 1120. The inner max covers a window wider
    // than the room: the upper bound would fall below the lower one, which std::clamp does not
    // allow, so the window goes to the left edge.
    const QPoint at(std::clamp(x(), room.left(), std::max(room.left(), room.right() - width() + 1)),
                    std::clamp(y(), room.top(), std::max(room.top(), room.bottom() - height() + 1)));
    if (at != pos()) move(at);
}

void MainWindow::rememberWindowGeometry() {
    // Only a window that was shown has a size worth keeping.
    if (!isVisible()) return;
    // The saved values are loaded first and then changed, so a window closed in the thumbnail
    // layout keeps the columns stored earlier from the list layout.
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
    m_jobs->saveLastListing();
    m_jobs->stopAllAndWait();
    event->accept();
    // The program ends with its window, whatever other window or box is still about.
    emit closed();
}

WindowModes MainWindow::mode() const {
    return m_jobs->mode();
}

const AlbumList& MainWindow::albums() const {
    return m_jobs->albums();
}

FindDialog* MainWindow::findWindow() const {
    return m_tools->findWindow();
}

const DownloadEnd& MainWindow::lastDownloadEnd() const {
    return m_jobs->lastDownloadEnd();
}

void MainWindow::updateActionState() {
    const WindowModes mode = m_jobs->mode();
    const bool listing = mode.testFlag(WindowMode::Listing);
    const bool downloading = mode.testFlag(WindowMode::Downloading);
    const bool busy = listing || downloading;
    const bool listLayout = !m_filler->thumbnails();
    // While a job runs its button is its stop button.
    m_ui->getAlbumsButton->setText(listing ? tr("终止获取") : tr("获取相册"));
    m_ui->downloadButton->setText(downloading ? tr("终止下载") : tr("下载"));
    m_ui->getAlbumsButton->setEnabled(!downloading);
    // "下载" starts nothing without albums.
    m_ui->downloadButton->setEnabled(downloading || (!listing && !selectedAlbums().isEmpty()));
    // Nothing that changes the album list, the address or the save folder while a job reads or fills it.
    m_ui->siteBox->setEnabled(!busy);
    // The next address may be typed while a listing runs: the listing read its own at the start.
    m_ui->addressBox->setEnabled(!downloading);
    m_ui->savePathBox->setEnabled(!downloading);
    m_ui->chooseFolderButton->setEnabled(!downloading);
    m_ui->thumbnailBox->setEnabled(!listing);
    m_ui->relistLink->setVisible(!busy && m_jobs->listingCut());
    // Find and filter work on the list layout only.
    m_ui->findLink->setEnabled(!listing && listLayout);
    m_ui->filterLink->setEnabled(!listing && listLayout);
    m_ui->exportLink->setEnabled(!listing);
    m_ui->actionCheckFiles->setEnabled(!mode.testFlag(WindowMode::Checking));
    const bool syncing = mode.testFlag(WindowMode::Syncing);
    m_ui->actionCheckFollowed->setEnabled(!syncing);
    m_ui->actionDownloadFollowed->setEnabled(!syncing);
    m_ui->menuImportExport->menuAction()->setEnabled(false); // no import or export yet
    // Each login item opens its site's page whatever runs.
    for (QAction* login : m_ui->menuLogin->actions())
        login->setEnabled(true);
    // Every job serves the photo site: its own option is there, another site's are not.
    m_ui->actionYupooLarge->setEnabled(true);
    m_ui->actionTaobaoMain->setEnabled(false);
    m_ui->actionTaobaoDesc->setEnabled(false);
}

QString MainWindow::stageText() const {
    return m_ui->stageLine->text();
}

void MainWindow::showProblem(const QString& text) {
    MessageBox::Notify(this, text);
}

void MainWindow::hideNoticeLine() {
    m_ui->noticeLine->hide();
}

void MainWindow::updateAlbumCaption() {
    m_tools->updateCaption();
}

void MainWindow::clearSelectionBoxes() {
    m_tools->clearSelectionBoxes();
}

void MainWindow::selectNewAlbums() {
    m_tools->selectNewAlbums();
}

void MainWindow::selectAlbums(const QList<int>& albums) {
    m_tools->selectAlbums(albums);
}

QList<int> MainWindow::selectedAlbums() const {
    return m_tools->selectedAlbums();
}

void MainWindow::fitRowsToContents() {
    // Row heights are fitted in the list layout only; in thumbnails the grid's rows are left as
    // the filler set them.
    if (!m_filler->thumbnails()) m_ui->albumGrid->resizeRowsToContents();
}

int MainWindow::gridSortColumn(bool* ascending) const {
    *ascending = m_ui->albumGrid->sortAscending();
    return m_filler->thumbnails() ? -1 : m_ui->albumGrid->sortColumn();
}

void MainWindow::restoreGridSort(int column, bool ascending) {
    if (!m_filler->thumbnails()) m_ui->albumGrid->restoreSort(column, ascending);
}

void MainWindow::addAddressEntry(const QString& address) {
    m_ui->addressBox->AddEntry(address);
}

void MainWindow::setAddressText(const QString& address) {
    m_ui->addressBox->setEditText(address);
}

void MainWindow::onOpenFolder() {
    // While a download runs: where it is writing now.
    const QString running = m_jobs->downloadFolder();
    // The controller gives an empty folder when no download runs, and the save folder box is used
    // instead. If that is blank too, nothing is opened.
    const QString folder = running.isEmpty() ? savePathText().trimmed() : running;
    if (!folder.isEmpty()) openOnDesktop(QUrl::fromLocalFile(folder));
}

// An empty question means no job would be cut short, and the window then closes without asking.
bool MainWindow::mayQuit() {
    const QString question = m_jobs->quitQuestion();
    // Quitting loses work: the safe answer is the default, so Enter keeps the job.
    return question.isEmpty() || MessageBox::Confirm(this, question);
}
