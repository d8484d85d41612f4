// The main window's controls and menu items, found by their object names as assistive technology and GUI
// test tools find them.
#pragma once

#include "ui/AlbumGrid.h"
#include "ui/HistoryComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>

// Looks up the controls and menu items of a window once and keeps typed pointers to them, so a
// test can use them without null checks. The lookup goes through the whole object tree below the
// window by type and object name, and the first miss is fatal. The window must have its controls
// before this is made and must outlive it, since the pointers own nothing.
struct WindowControls {
    explicit WindowControls(QWidget& window)
        : noticeLine(find<QLabel>(window, "noticeLine")), addressLabel(find<QLabel>(window, "addressLabel")),
          siteBox(find<QComboBox>(window, "siteBox")), qqKindBox(find<QComboBox>(window, "qqKindBox")),
          addressBox(find<HistoryComboBox>(window, "addressBox")),
          getAlbumsButton(find<QPushButton>(window, "getAlbumsButton")),
          savePathLabel(find<QLabel>(window, "savePathLabel")),
          savePathBox(find<HistoryComboBox>(window, "savePathBox")),
          chooseFolderButton(find<QPushButton>(window, "chooseFolderButton")),
          openFolderButton(find<QPushButton>(window, "openFolderButton")),
          downloadButton(find<QPushButton>(window, "downloadButton")),
          albumGroup(find<QGroupBox>(window, "albumGroup")),
          selectAllBox(find<QCheckBox>(window, "selectAllBox")),
          thumbnailBox(find<QCheckBox>(window, "thumbnailBox")), findLink(find<QLabel>(window, "findLink")),
          filterLink(find<QLabel>(window, "filterLink")), exportLink(find<QLabel>(window, "exportLink")),
          albumGrid(find<AlbumGrid>(window, "albumGrid")), serviceLine(find<QLabel>(window, "serviceLine")),
          updateLink(find<QLabel>(window, "updateLink")), stageLine(find<QLabel>(window, "stageLine")),
          detailLine(find<QLabel>(window, "detailLine")), makerLink(find<QLabel>(window, "makerLink")),
          menuBar(find<QMenuBar>(window, "menuBar")), menuLogin(find<QMenu>(window, "menuLogin")),
          menuSettings(find<QMenu>(window, "menuSettings")),
          menuImportExport(find<QMenu>(window, "menuImportExport")),
          actionListOnly(find<QAction>(window, "actionListOnly")),
          actionSkipKnown(find<QAction>(window, "actionSkipKnown")),
          actionTaobaoMain(find<QAction>(window, "actionTaobaoMain")),
          actionTaobaoDesc(find<QAction>(window, "actionTaobaoDesc")),
          actionYupooLarge(find<QAction>(window, "actionYupooLarge")),
          actionLoginYupoo(find<QAction>(window, "actionLoginYupoo")) {}

    // Fields are initialised in the order declared here, so a window lacking both noticeLine and
    // siteBox is reported for noticeLine. A new control needs a field here and, at the same place
    // in the list above, a find with its object name.
    QLabel* noticeLine;
    QLabel* addressLabel;
    QComboBox* siteBox;
    QComboBox* qqKindBox;
    HistoryComboBox* addressBox;
    QPushButton* getAlbumsButton;
    QLabel* savePathLabel;
    HistoryComboBox* savePathBox;
    QPushButton* chooseFolderButton;
    QPushButton* openFolderButton;
    QPushButton* downloadButton;
    QGroupBox* albumGroup;
    QCheckBox* selectAllBox;
    QCheckBox* thumbnailBox;
    QLabel* findLink;
    QLabel* filterLink;
    QLabel* exportLink;
    AlbumGrid* albumGrid;
    QLabel* serviceLine;
    QLabel* updateLink;
    QLabel* stageLine;
    QLabel* detailLine;
    QLabel* makerLink;
    QMenuBar* menuBar;
    QMenu* menuLogin;
    QMenu* menuSettings;
    QMenu* menuImportExport;
    // A menu item is a QAction, which is no widget, but findChild covers QObjects in general, so
    // it is found as long as its parent lies within the window. The menus above are widgets and
    // are looked up as QMenu.
    QAction* actionListOnly;
    QAction* actionSkipKnown;
    QAction* actionTaobaoMain;
    QAction* actionTaobaoDesc;
    QAction* actionYupooLarge;
    QAction* actionLoginYupoo;

private:
    // A control the form does not have is a broken test, not a skipped check.
    template <class T> static T* find(QWidget& window, const char* name) {
        // Both type and name have to match: a plain QComboBox named addressBox would not be taken
        // for the HistoryComboBox. qFatal does not return, so the pointer handed back is never
        // null.
        T* found = window.findChild<T*>(QLatin1String(name));
        if (!found) qFatal("the window has no %s", name);
        return found;
    }
};
