/*
 * Ties the main window's controls to the listing and download jobs. The two main buttons pass the
 * shared CoreState and a WindowHost to the job functions, while the look, text and row methods
 * here put a job's progress on screen. Album rows, layout switches and filters go through the
 * GridFiller, which works on the window's grid. initialise() fills the address and folder boxes
 * from the start address, clipboard and saved history; startupDone() fills the site list and shows
 * the window. Closing stops both jobs and joins their threads before the window goes away.
 */
#include "app/CNorvaleDlg.h"

#include "app/GridFiller.h"
#include "app/MenuCommands.h"
#include "app/WindowHost.h"
#include "core/AtomicFile.h"
#include "core/CoreState.h"
#include "core/FixedTexts.h"
#include "download/DownJob.h"
#include "listing/ClassifyAddress.h"
#include "listing/ListJob.h"
#include "settings/Settings.h"
#include "ui/CComboBox2.h"
#include "ui/CDlgFind.h"
#include "ui/CDlgWebOpen.h"
#include "ui/CMyGridCtrl.h"
#include "ui/FolderChooser.h"
#include "ui/LoginProfile.h"
#include "ui/MessageBox.h"
#include "ui_CNorvaleDlg.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QShortcut>
#include <QStandardPaths>

namespace {

QString U(const char16_t* s) {
    return QString::fromUtf16(s);
}

} // namespace

CNorvaleDlg::CNorvaleDlg(CoreState& state, QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::CNorvaleDlg>()), m_state(state),
      m_host(new WindowHost(*this, state)) {
    // Must come first: it creates the widgets that the filler and the connections below take.
    m_ui->setupUi(this);
    m_filler = new GridFiller(*m_ui->albumGrid, state.m_pAlbumList,
                              state.m_strDataDir + QStringLiteral("tmp"), this);
    connect(m_filler, &GridFiller::pictureFailed, this,
            [this] { MessageBox::Show(this, QStringLiteral("err1")); });
    connect(m_ui->thumbnailBox, &QCheckBox::toggled, this, &CNorvaleDlg::onThumbnailToggled);
    connect(m_ui->findLink, &QLabel::linkActivated, this, &CNorvaleDlg::onFind);
    connect(m_ui->filterLink, &QLabel::linkActivated, this, &CNorvaleDlg::onFilter);
    connect(m_ui->exportLink, &QLabel::linkActivated, this, &CNorvaleDlg::onExport);
    m_ui->noticeLine->setText(FixedTextOf(FixedText::TopNotice));
    const QUrl questions = HelpPageAddress(HelpPage::Questions);
    if (questions.isValid())
        m_ui->makerLink->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                     .arg(questions.toString().toHtmlEscaped(), U(u"软件咨询")));
    // The link is checked again when clicked, and one that fails the check does nothing.
    connect(m_ui->makerLink, &QLabel::linkActivated, this, [](const QString& link) {
        const QUrl url(link);
        if (IsOpenableAddress(url)) QDesktopServices::openUrl(url);
    });

    connect(m_ui->getAlbumsButton, &QPushButton::clicked, this, &CNorvaleDlg::onGetAlbums);
    connect(m_ui->downloadButton, &QPushButton::clicked, this, &CNorvaleDlg::onDownload);
    connect(m_ui->chooseFolderButton, &QPushButton::clicked, this, &CNorvaleDlg::onChooseFolder);
    connect(m_ui->openFolderButton, &QPushButton::clicked, this, &CNorvaleDlg::onOpenFolder);
    // Unchecking also clears the grid's selection, so code below that resets this box drops the
    // selection with it.
    connect(m_ui->selectAllBox, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_ui->albumGrid->selectAll();
        else
            m_ui->albumGrid->clearSelection();
    });
    connect(m_ui->addressBox, &QComboBox::editTextChanged, this, &CNorvaleDlg::classifyAddress);
    connect(m_ui->siteBox, &QComboBox::currentIndexChanged, this, &CNorvaleDlg::onSiteChanged);

    // Enter is "获取相册", wherever the focus is; Escape closes the window like its close box.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, m_ui->getAlbumsButton, &QPushButton::click);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    WireMenuCommands(*this);
}

// The jobs reach this window through the host, so their threads must have ended before any member
// is destroyed.
CNorvaleDlg::~CNorvaleDlg() {
    stopJobsAndWait();
    // A browser page must go before the profile it lives in.
    delete m_loginWindow;
    delete m_loginProfile;
}

// Returns the folder with a trailing slash. A start from the desktop, or from a path that looks
// temporary, is replaced by Norvale/ under the documents folder, which is created:
// "/home/u/Temp/x" becomes "/home/u/Temp/x/", and its lower-case form contains "/temp/".
QString CNorvaleDlg::DefaultSaveFolder(const QString& currentFolder, bool fromDesktop) {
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

// Judges by the text alone, without looking at the disk: a dot after the last slash marks a file,
// whose folder is taken. "/a/b.jpg" gives "/a/", "/a/b" gives "/a/b/", and "/a.b/c" keeps its last
// part because its dot comes before the slash.
QString CNorvaleDlg::DroppedFolder(const QString& dropped) {
    QString path = dropped;
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < path.lastIndexOf(u'.')) path = slash >= 0 ? path.left(slash) : QString();
    if (!path.endsWith(u'/')) path += u'/';
    return path;
}

void CNorvaleDlg::initialise(const QString& startAddress, bool fromDesktop) {
    QString address = startAddress.trimmed();
    if (address.isEmpty()) {
        const QString clip = QGuiApplication::clipboard()->text().trimmed();
        // Clipboard text stands in for a missing start address. It is limited by length alone, so
        // longer copied passages are ignored.
        if (clip.size() >= 1 && clip.size() <= 199) address = clip;
    }
    if (!address.isEmpty()) m_ui->addressBox->setEditText(address);
    m_ui->savePathBox->setEditText(DefaultSaveFolder(QDir::currentPath(), fromDesktop));

    m_state.settings.load();
    const ST_SETTINGS rec = m_state.settings.snapshot();
    m_ui->addressBox->clearEntries();
    m_ui->savePathBox->clearEntries();
    for (const QString& e : HistoryEntries(rec, HISTORY_URL))
        m_ui->addressBox->AddEntry(e);
    const QStringList paths = HistoryEntries(rec, HISTORY_PATH);
    for (const QString& e : paths)
        m_ui->savePathBox->AddEntry(e);
    // The first saved path, if there is one, replaces the default folder set above.
    if (!FieldText(rec.szPathHistory[0]).isEmpty())
        m_ui->savePathBox->setEditText(FieldText(rec.szPathHistory[0]));
}

void CNorvaleDlg::startupDone(const QStringList& siteNames) {
    {
        // Clearing and filling the box would fire currentIndexChanged on half-built contents. With
        // signals blocked, onSiteChanged is called once by hand below.
        const QSignalBlocker quiet(m_ui->siteBox);
        m_ui->siteBox->clear();
        m_ui->siteBox->addItems(siteNames);
        m_ui->siteBox->setCurrentIndex(7);
    }
    onSiteChanged(m_ui->siteBox->currentIndex());
    // Runs after the site is set, because the classification takes the box's current index and may
    // move it.
    classifyAddress();
    m_state.m_bStarted = 1;
    show();
    raise();
    activateWindow();
    m_ui->addressBox->setFocus();
}

// Index 0 brings up a second box for the kind of album. It is refilled and set back to its first
// entry on each such call, so a caller wanting another kind must choose it afterwards.
void CNorvaleDlg::onSiteChanged(int index) {
    m_state.m_nListType = LIST_TYPE_YUPOO; // the jobs serve Yupoo whatever the box shows
    if (index == 0) {
        m_ui->qqKindBox->clear();
        m_ui->qqKindBox->addItems({U(u"QQ空间相册"), U(u"QQ群相册"), U(u"腾讯微博相册")});
        m_ui->qqKindBox->show();
        m_ui->qqKindBox->setCurrentIndex(0);
    } else {
        m_ui->qqKindBox->hide();
    }
}

// Runs on each edit of the address. When the classification reports no change, the site and kind
// chosen by hand stay as they are.
void CNorvaleDlg::classifyAddress() {
    const AddressClass c = ClassifyAddress(m_ui->addressBox->currentText(), m_ui->siteBox->currentIndex());
    if (!c.changed) return;
    {
        const QSignalBlocker quiet(m_ui->siteBox);
        m_ui->siteBox->setCurrentIndex(c.site);
    }
    onSiteChanged(c.site);
    // Must follow onSiteChanged, which resets the kind to 0. Kind 2 then selects the third entry;
    // kind 0 needs no step, being selected already.
    if (c.site == 0 && c.qqSubType > 0) m_ui->qqKindBox->setCurrentIndex(c.qqSubType);
}

void CNorvaleDlg::setStageText(const QString& text) {
    m_ui->stageLine->setText(text);
}

void CNorvaleDlg::setDetailText(const QString& text) {
    m_ui->detailLine->setText(text);
}

void CNorvaleDlg::setAlbumCountCaption(const QString& text) {
    m_ui->albumGroup->setTitle(text);
}

void CNorvaleDlg::clearAlbumGrid() {
    // Unchecked before the rows go, so the box does not claim a full selection over the next
    // listing.
    m_ui->selectAllBox->setChecked(false);
    m_filler->newListing();
}

void CNorvaleDlg::addAlbumRows(const QList<std::pair<int, ST_PERLISTRECORD>>& rows) {
    for (const auto& [index, record] : rows)
        m_filler->add(index, record);
}

void CNorvaleDlg::finishAlbumRows() {
    // Fitting heights measures the rows' contents, so it is kept apart from adding rows and can be
    // done once at the end. The thumbnail layout is left alone.
    if (!m_filler->thumbnails()) m_ui->albumGrid->resizeRowsToContents();
}

QList<int> CNorvaleDlg::selectedAlbums() const {
    return m_ui->albumGrid->selectedAlbums();
}

// Locks what would change the address or layout under a running listing. The get button stays
// enabled because, with its new caption, it is how the user stops the job.
void CNorvaleDlg::enterListingLook() {
    for (QWidget* w : {static_cast<QWidget*>(m_ui->siteBox), static_cast<QWidget*>(m_ui->downloadButton),
                       static_cast<QWidget*>(m_ui->addressBox), static_cast<QWidget*>(m_ui->thumbnailBox)})
        w->setEnabled(false);
    m_ui->selectAllBox->setChecked(false);
    m_ui->getAlbumsButton->setText(U(u"终止获取"));
    m_ui->albumGroup->setTitle(U(u"相册列表"));
    m_ui->stageLine->setText(U(u"正在获取相册列表，请稍等..."));
    m_ui->detailLine->clear();
    m_ui->noticeLine->hide();
    enableGridLinks(false);
}

void CNorvaleDlg::leaveListingLook(bool albumsFound) {
    m_ui->siteBox->setEnabled(true);
    // With no albums found there is nothing to download, so the button stays off.
    m_ui->downloadButton->setEnabled(albumsFound);
    m_ui->getAlbumsButton->setText(U(u"获取相册"));
    m_ui->addressBox->setEnabled(true);
    m_ui->thumbnailBox->setEnabled(true);
    enableGridLinks(true);
}

void CNorvaleDlg::enableGridLinks(bool enabled) {
    // Find and filter work on the list layout only.
    m_ui->findLink->setEnabled(enabled && !m_filler->thumbnails());
    m_ui->filterLink->setEnabled(enabled && !m_filler->thumbnails());
    m_ui->exportLink->setEnabled(enabled);
}

// A switch requested while another is running is never carried out. The user is asked whether to
// stop the running one, and either way the box goes back.
void CNorvaleDlg::onThumbnailToggled(bool on) {
    if (m_revertingLayoutBox) return;
    if (m_filler->modeSwitch() != MODE_SWITCH_IDLE) {
        if (MessageBox::Show(this, U(u"模式转换未完成,是否中断?"), true, U(u"提示"))) m_filler->stopRebuild();
        // setChecked fires toggled again, and the flag makes that nested call return at once. If
        // the box is unchecked during a running switch to thumbnails, on is false, the box is set
        // back to true, and the nested call does nothing; without the flag it would ask the
        // question again.
        m_revertingLayoutBox = true;
        m_ui->thumbnailBox->setChecked(!on); // the box keeps the state of the switch that runs
        m_revertingLayoutBox = false;
        return;
    }
    // Find works on the list layout, so its window must not stay open over thumbnails.
    if (on && m_findWindow) m_findWindow->hide();
    m_ui->selectAllBox->setChecked(false);
    m_filler->switchLayout(on);
    // Comes after the switch because the links depend on the layout the filler reports.
    enableGridLinks(true);
}

// The window is made on first use and then reused, with this window as its parent. It is not
// modal, so the grid stays usable beside it.
void CNorvaleDlg::onFind() {
    if (!m_findWindow) m_findWindow = new CDlgFind(CDlgFind::SearchMode, this);
    m_findWindow->setGrid(m_ui->albumGrid);
    m_findWindow->setMode(CDlgFind::SearchMode);
    m_findWindow->show();
    // Both centres are subtracted to get the top-left corner that puts the find window in the
    // middle of this one.
    m_findWindow->move(geometry().center() - m_findWindow->rect().center());
    m_findWindow->raise();
    m_findWindow->activateWindow();
}

void CNorvaleDlg::onFilter() {
    if (m_findWindow) m_findWindow->hide();
    CDlgFind prompt(CDlgFind::FilterMode);
    // Cancelling leaves the rows and the selection untouched, since both are changed after this
    // point.
    if (prompt.exec() != QDialog::Accepted) return;
    m_ui->selectAllBox->setChecked(false);
    m_filler->filter(prompt.keyword());
}

void CNorvaleDlg::onExport() {
    const QString path =
        FolderChooser::ChooseSaveFile(this, U(u"导出后，自行调整列宽(*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty()) return;
    // Through a temporary file: a failed export never leaves half a file where an older one was.
    if (!WriteFileAtomically(path, m_ui->albumGrid->CsvBytes(), 0666, true))
        MessageBox::Show(this, U(u"无法写入文件：") + path);
}

// The controls a download locks: nothing that changes the album list, the address or the save folder.
QList<QWidget*> CNorvaleDlg::lockedWhileDownloading() const {
    // The download button is left out because it now stops the job. Locking the get button
    // disables the Enter shortcuts too, as click() on a disabled button does nothing.
    return {m_ui->siteBox, m_ui->getAlbumsButton, m_ui->chooseFolderButton, m_ui->addressBox,
            m_ui->savePathBox};
}

void CNorvaleDlg::enterDownloadLook() {
    m_ui->downloadButton->setText(U(u"终止下载"));
    for (QWidget* w : lockedWhileDownloading())
        w->setEnabled(false);
}

void CNorvaleDlg::leaveDownloadLook() {
    // The job writes the stage and detail lines itself ("下载完毕", failures).
    m_ui->downloadButton->setText(U(u"下载"));
    for (QWidget* w : lockedWhileDownloading())
        w->setEnabled(true);
}

QString CNorvaleDlg::addressText() const {
    return m_ui->addressBox->currentText();
}

QString CNorvaleDlg::savePathText() const {
    return m_ui->savePathBox->currentText();
}

void CNorvaleDlg::addAddressCompletion(const QString& address) {
    m_ui->addressBox->AddEntry(address);
}

// Created at the first login and kept by the window, so later browser windows share one profile.
// The reference is valid until the destructor deletes it.
LoginProfile& CNorvaleDlg::loginProfile() {
    if (!m_loginProfile)
        m_loginProfile = new LoginProfile(m_state.m_strDataDir + QStringLiteral("browser"), this);
    else
        m_loginProfile->pushStoreCookies(); // what jobs and imports added since the last window
    return *m_loginProfile;
}

// Modal: the call returns with the dialog's result once the user closes it, and the page on the
// stack is gone before the profile can be.
int CNorvaleDlg::openLoginBrowser(const QString& address) {
    CDlgWebOpen browser(loginProfile().profile(), address, this);
    browser.setObjectName(QStringLiteral("loginBrowser"));
    return browser.exec();
}

// The non-modal counterpart: it returns at once and the window stays open beside this one.
void CNorvaleDlg::openLoginWindow(const QString& address) {
    delete m_loginWindow; // at most one: the previous one closes
    m_loginWindow = new CDlgWebOpen(loginProfile().profile(), address, this);
    m_loginWindow->setObjectName(QStringLiteral("loginWindow"));
    m_loginWindow->show();
}

// Adds the trailing slash before storing, so the box, the history and the completion list hold the
// same text. The list gets the path when addHistory returns true.
void CNorvaleDlg::takeSaveFolder(QString path) {
    if (!path.endsWith(u'/')) path += u'/';
    m_ui->savePathBox->setEditText(path);
    if (m_state.settings.addHistory(HISTORY_PATH, path)) m_ui->savePathBox->AddEntry(path);
}

void CNorvaleDlg::onGetAlbums() {
    OnGetAlbumsButton(m_state, *m_host);
}

void CNorvaleDlg::onDownload() {
    OnDownloadButton(m_state, *m_host);
}

void CNorvaleDlg::onChooseFolder() {
    const QString folder = FolderChooser::Choose(this, U(u"请选择文件保存目录："));
    if (!folder.isEmpty()) takeSaveFolder(folder);
}

void CNorvaleDlg::onOpenFolder() {
    // While the download pool runs, this opens the folder of the album in progress; otherwise it
    // opens the folder typed in the box.
    const QString folder = m_state.poolRunning.load() ? m_state.albumFolder() : savePathText().trimmed();
    if (!folder.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void CNorvaleDlg::dragEnterEvent(QDragEnterEvent* event) {
    // Only the first item counts, here and in dropEvent; a web link is refused, as it names no
    // local folder.
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void CNorvaleDlg::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    const QString folder = DroppedFolder(urls.first().toLocalFile());
    if (!folder.isEmpty()) takeSaveFolder(folder);
    event->acceptProposedAction();
}

void CNorvaleDlg::stopJobsAndWait() {
    // Nothing of a job waits for the window any more; the stop ends transfers within about a second, and
    // a picture in flight leaves no file.
    m_host->beginClosing();
    // An idle job is left alone, so no stop request is set for a job that is not running.
    if (m_state.m_nListState.load() != LIST_IDLE) {
        m_state.m_nListState = LIST_STOP;
        m_state.stopListFlag = 1;
    }
    if (m_state.m_nDownState.load() != DOWN_IDLE) {
        m_state.m_nDownState = DOWN_STOP;
        m_state.stopDownFlag = 1;
    }
    // This comes after beginClosing, since a job waiting for the window's thread would never
    // finish while that thread waits here. A job that ended by itself is joined too. After a join
    // the thread is no longer joinable, so the destructor can repeat this after closeEvent.
    if (m_state.listThread.joinable()) m_state.listThread.join();
    if (m_state.downThread.joinable()) m_state.downThread.join();
}

void CNorvaleDlg::closeEvent(QCloseEvent* event) {
    // Blocks the window's thread until both jobs have ended, so the close is accepted with no job
    // left running.
    stopJobsAndWait();
    event->accept();
}
