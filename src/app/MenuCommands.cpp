#include "app/MenuCommands.h"

#include "app/MainWindow.h"
#include "core/JobState.h"
#include "settings/Settings.h"
#include "text/FixedTexts.h"
#include "ui/AboutDialog.h"
#include "ui/DownloadSettingsDialog.h"
#include "ui/FileNameSettingsDialog.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>

namespace {

void OpenHelp(HelpPage page) {
    const QUrl url = HelpPageAddress(page);
    if (url.isValid()) QDesktopServices::openUrl(url);
}

} // namespace

uint16_t FlagsAfterToggle(uint16_t flags, uint16_t bit) {
    if (bit == SSF_TAOBAO_MAIN)
        return (flags & SSF_TAOBAO_MAIN) ? (flags & ~SSF_TAOBAO_MAIN)
                                         : ((flags & ~SSF_TAOBAO_DESC) | SSF_TAOBAO_MAIN);
    if (bit == SSF_TAOBAO_DESC)
        return (flags & SSF_TAOBAO_DESC) ? (flags & ~SSF_TAOBAO_DESC)
                                         : ((flags & ~SSF_TAOBAO_MAIN) | SSF_TAOBAO_DESC);
    return flags ^ bit;
}

MenuCommands::MenuCommands(MainWindow& window, JobState& state, const MenuActions& actions)
    : QObject(&window), m_window(window), m_state(state), m_actions(actions) {
    m_actions.importExportMenu->menuAction()->setEnabled(false); // no import or export yet
    m_actions.spacer->setText(QString(13, u' '));                // a gap on the menu bar
    for (QMenu* m : m_actions.popups)
        connect(m, &QMenu::aboutToShow, this, &MenuCommands::updateStates);
    for (const auto& [action, bit] : m_actions.options)
        connect(action, &QAction::triggered, this, [this, action, bit] { toggleOption(action, bit); });
    for (const auto& [action, site] : m_actions.logins) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [this, site] {
            m_window.openLoginWindow(LoginStartAddress(site, m_window.addressText(), m_window.qqKind()));
        });
    }
    connect(m_actions.downloadSettings, &QAction::triggered, this, &MenuCommands::editDownloadSettings);
    connect(m_actions.fileNameSettings, &QAction::triggered, this, &MenuCommands::editFileNameSettings);
    connect(m_actions.usage, &QAction::triggered, this, [] { OpenHelp(HelpPage::Usage); });
    connect(m_actions.consult, &QAction::triggered, this, [] { OpenHelp(HelpPage::Questions); });
    connect(m_actions.feedback, &QAction::triggered, this, [] { OpenHelp(HelpPage::Feedback); });
    connect(m_actions.fileTools, &QAction::triggered, this, [] { OpenHelp(HelpPage::FileTools); });
    connect(m_actions.version, &QAction::triggered, this, [this] {
        AboutDialog about(&m_window);
        about.exec();
    });
}

void MenuCommands::updateStates() {
    const int site = m_state.m_nListType.load();
    const uint16_t flags = m_state.settings.snapshot().saveSet[site].wFlags;
    for (const auto& [action, bit] : m_actions.options)
        action->setChecked(flags & bit);
    m_actions.yupooLarge->setEnabled(site == LIST_TYPE_YUPOO);
    for (QAction* a : m_actions.taobaoOptions)
        a->setEnabled(site == LIST_TYPE_TAOBAO);
}

void MenuCommands::toggleOption(QAction* action, uint16_t bit) {
    const int site = m_state.m_nListType.load();
    m_state.settings.modify([&](ST_SETTINGS& s) {
        s.saveSet[site].wFlags = FlagsAfterToggle(s.saveSet[site].wFlags, bit);
        return true;
    });
    // The action's own toggle is not the truth: the bits are.
    action->setChecked(m_state.settings.snapshot().saveSet[site].wFlags & bit);
    updateStates();
}

void MenuCommands::editDownloadSettings() {
    const int site = m_state.m_nListType.load();
    const ST_SETTINGS current = m_state.settings.snapshot();
    ST_DOWNSET slot = current.downSet[site];
    DownloadSettingsDialog dialog(slot, &m_window);
    dialog.setOptionFlags(current.saveSet[site].wFlags);
    if (dialog.exec() != QDialog::Accepted) return;
    const uint16_t options = dialog.optionFlags();
    m_state.settings.modify([&](ST_SETTINGS& s) {
        s.downSet[site] = slot;
        // Only the dialog's two bits: the others may have changed through the menu meanwhile.
        s.saveSet[site].wFlags =
            uint16_t((s.saveSet[site].wFlags & ~(SSF_REFETCH_EXISTING | SSF_VIDEOS)) | options);
        return true;
    });
}

void MenuCommands::editFileNameSettings() {
    const int site = m_state.m_nListType.load();
    ST_SAVESET slot = m_state.settings.snapshot().saveSet[site];
    FileNameSettingsDialog dialog(slot, &m_window);
    if (dialog.exec() != QDialog::Accepted) return;
    m_state.settings.modify([&](ST_SETTINGS& s) {
        // The bits may have changed through the menu meanwhile: only the dialog's fields are taken.
        const uint16_t flags = s.saveSet[site].wFlags;
        s.saveSet[site] = slot;
        s.saveSet[site].wFlags = flags;
        return true;
    });
}
