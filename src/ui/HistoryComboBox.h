// An editable combo box that offers earlier entries: while typing, every entry holding the typed text
// (ignoring case, shown as written); opened by its arrow, every entry as stored. An offer replaces the text
// only when the user picks it: Enter with nothing picked keeps what was typed.
#pragma once

#include <QComboBox>
#include <QStringList>

class QCompleter;
class QStringListModel;

class HistoryComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit HistoryComboBox(QWidget* parent = nullptr);

    static constexpr const char* kSentinel = "vrk?!oxff"; // offered only up to here while typing

    void AddEntry(const QString& text);
    void clearEntries();
    const QStringList& entries() const { return m_completionList; }
    // What typing offers at the moment (for tests and assistive technology).
    QStringList offered() const;

    void showPopup() override;
    void hidePopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The user chose an entry of either list.
    void entryChosen(const QString& text);

private:
    void complete(const QString& typed);
    void showOnly(const QStringList& items, const QString& text);

    QStringList m_completionList;
    QCompleter* m_completer;
    QStringListModel* m_offered;
    bool m_picked = false; // the user moved onto an offer since the list opened
};
