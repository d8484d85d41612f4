#include "app/MenuCommands.h"

#include "app/CNorvaleDlg.h"
#include "app/LoginPages.h"
#include "core/CoreState.h"
#include "core/FixedTexts.h"
#include "settings/Settings.h"
#include "ui/CAboutDlg.h"
#include "ui/CDlgDownSet.h"
#include "ui/CDlgSaveSet.h"
#include "ui_CNorvaleDlg.h"

#include <QDesktopServices>
#include <QMenu>

namespace {

struct OptionCommand {
    int command;
    uint16_t bit;
};
const OptionCommand kOptions[] = {
    {32800, SSF_FIX_FORMAT}, {32799, SSF_FIX_ORDER},   {32804, SSF_NAME_FILE},
    {32802, SSF_LIST_ONLY},  {32812, SSF_OPEN_FOLDER}, {32808, SSF_TAOBAO_MAIN},
    {32774, SSF_SKIP_KNOWN}, {32776, SSF_YUPOO_LARGE}, {32814, SSF_TAOBAO_DESC},
};

int CommandOf(const QAction* a) {
    return a->property("commandNumber").toInt();
}

uint16_t BitOf(int command) {
    for (const OptionCommand& o : kOptions)
        if (o.command == command) return o.bit;
    return 0;
}

void OpenHelp(HelpPage page) {
    const QUrl url = HelpPageAddress(page);
    if (url.isValid()) QDesktopServices::openUrl(url);
}

} // namespace

uint16_t FlagsAfterCommand(uint16_t flags, int command) {
    if (command == 32808)
        return (flags & SSF_TAOBAO_MAIN) ? (flags & ~SSF_TAOBAO_MAIN)
                                         : ((flags & ~SSF_TAOBAO_DESC) | SSF_TAOBAO_MAIN);
    if (command == 32814)
        return (flags & SSF_TAOBAO_DESC) ? (flags & ~SSF_TAOBAO_DESC)
                                         : ((flags & ~SSF_TAOBAO_MAIN) | SSF_TAOBAO_DESC);
    return flags ^ BitOf(command);
}

void UpdateMenuStates(CNorvaleDlg& window, QMenu& popup) {
    const int site = window.state().m_nListType.load();
    const uint16_t flags = window.state().settings.snapshot().saveSet[site].wFlags;
    for (QAction* a : popup.actions()) {
        const int command = CommandOf(a);
        if (const uint16_t bit = BitOf(command)) a->setChecked(flags & bit);
        if (command == 32776) a->setEnabled(site == LIST_TYPE_YUPOO);
        if (command == 32808 || command == 32814) a->setEnabled(site == 11);
    }
}

void WireMenuCommands(CNorvaleDlg& w) {
    Ui::CNorvaleDlg& ui = w.ui();
    CoreState& state = w.state();
    ui.menuImportExport->menuAction()->setEnabled(false); // no import or export yet
    ui.actionSpacer->setText(QString(13, u' '));          // a gap on the menu bar
    for (QMenu* m : {ui.menuLogin, ui.menuSettings, ui.menuImportExport, ui.menuTools, ui.menuHelp})
        QObject::connect(m, &QMenu::aboutToShow, &w, [&w, m] { UpdateMenuStates(w, *m); });

    for (QAction* a : ui.menuSettings->actions()) {
        const int command = CommandOf(a);
        if (!BitOf(command)) continue;
        QObject::connect(a, &QAction::triggered, &w, [&w, &state, command, a] {
            const int site = state.m_nListType.load();
            state.settings.modify([&](ST_SETTINGS& s) {
                s.saveSet[site].wFlags = FlagsAfterCommand(s.saveSet[site].wFlags, command);
                return true;
            });
            // The action's own toggle is not the truth: the bits are.
            a->setChecked(state.settings.snapshot().saveSet[site].wFlags & BitOf(command));
            UpdateMenuStates(w, *w.ui().menuSettings);
        });
    }
    for (QAction* a : ui.menuLogin->actions()) {
        a->setEnabled(true);
        const int command = CommandOf(a);
        QObject::connect(a, &QAction::triggered, &w, [&w, command] {
            Ui::CNorvaleDlg& u = w.ui();
            w.openLoginWindow(
                LoginStartAddress(command, u.addressBox->currentText(), u.qqKindBox->currentIndex()));
        });
    }
    QObject::connect(ui.actionDownloadSettings, &QAction::triggered, &w, [&w, &state] {
        const int site = state.m_nListType.load();
        ST_DOWNSET slot = state.settings.snapshot().downSet[site];
        CDlgDownSet dialog(slot, &w);
        if (dialog.exec() != QDialog::Accepted) return;
        state.settings.modify([&](ST_SETTINGS& s) {
            s.downSet[site] = slot;
            return true;
        });
    });
    QObject::connect(ui.actionFileNameSettings, &QAction::triggered, &w, [&w, &state] {
        const int site = state.m_nListType.load();
        ST_SAVESET slot = state.settings.snapshot().saveSet[site];
        CDlgSaveSet dialog(slot, &w);
        if (dialog.exec() != QDialog::Accepted) return;
        state.settings.modify([&](ST_SETTINGS& s) {
            // The bits may have changed through the menu meanwhile: only the dialog's fields are taken.
            const uint16_t flags = s.saveSet[site].wFlags;
            s.saveSet[site] = slot;
            s.saveSet[site].wFlags = flags;
            return true;
        });
    });
    QObject::connect(ui.actionUsage, &QAction::triggered, &w, [] { OpenHelp(HelpPage::Usage); });
    QObject::connect(ui.actionConsult, &QAction::triggered, &w, [] { OpenHelp(HelpPage::Questions); });
    QObject::connect(ui.actionFeedback, &QAction::triggered, &w, [] { OpenHelp(HelpPage::Feedback); });
    QObject::connect(ui.actionFileTools, &QAction::triggered, &w, [] { OpenHelp(HelpPage::FileTools); });
    QObject::connect(ui.actionVersion, &QAction::triggered, &w, [&w] {
        CAboutDlg about(&w);
        about.exec();
    });
}
