// "管理关注…": the followed addresses with what their last check found. The dialog only shows and asks; the
// window's follow commands change the list and run the checks, and tell the dialog what changed.
#pragma once

#include "follow/FollowList.h"

#include <QDialog>
#include <QList>

#include <memory>

namespace Ui {
class FollowDialog;
}

class FollowDialog : public QDialog {
    Q_OBJECT
public:
    explicit FollowDialog(QWidget* parent = nullptr);
    ~FollowDialog() override;

    void setEntries(const QList<FollowEntry>& entries);
    // One entry's row, found by its address (a removed entry is not shown again).
    void updateEntry(const FollowEntry& entry);
    // A check or download of every entry runs: its buttons stop it; the line says how far it is.
    void setRunning(bool running);
    void setStatus(const QString& text);
    // What the dialog and the menu say when nothing is followed yet, with how to follow an address.
    static QString nothingFollowedText();
    // The albums counted apart from the new ones ("2个加密相册（没有密码），1个相册已被网站删除"); empty when
    // none.
    static QString apartText(int protectedAlbums, int removed, int seen);
    int entryCount() const;
    QString currentAddress() const;
    void selectEntry(int row);

signals:
    void openRequested(const QString& address, const QString& save);
    void removeRequested(const QString& address);
    void checkRequested();
    void downloadRequested();
    void stopRequested();

private:
    void fillRow(int row, const FollowEntry& entry);
    void updateButtons();

    std::unique_ptr<Ui::FollowDialog> m_ui;
    QList<FollowEntry> m_entries;
    bool m_running = false;
};

// "上次检查": the time of the last check, or "从未检查".
QString LastCheckedText(int64_t secondsSinceEpoch);
