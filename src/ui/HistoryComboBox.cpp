/*
 * Keeps the entries in m_completionList and offers them through two separate lists. Typing goes to
 * complete, which filters the entries itself and shows them in the completer's popup; the arrow
 * goes to showPopup, which fills the box's own list for as long as it is open. Picking from either
 * ends in entryChosen.
 */
#include "ui/HistoryComboBox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>
#include <QTimer>

HistoryComboBox::HistoryComboBox(QWidget* parent)
    : QComboBox(parent), m_completer(new QCompleter(this)), m_offered(new QStringListModel(this)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // completion is ours, not the prefix completion of the box
    // A completer popup, unlike the box's own list, leaves the keyboard with the edit while it shows.
    m_completer->setModel(m_offered);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setWidget(lineEdit());
    // textEdited comes only from the user's typing, so text set by the code opens no popup.
    connect(lineEdit(), &QLineEdit::textEdited, this, &HistoryComboBox::complete);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& text) {
                // The completer is attached only by setWidget, so its choice must be put into the
                // edit here; the box does this itself for its own list.
                setEditText(text);
                emit entryChosen(text);
            });
    connect(this, &QComboBox::textActivated, this, &HistoryComboBox::entryChosen);
}

void HistoryComboBox::AddEntry(const QString& text) {
    m_completionList.append(text);
}

void HistoryComboBox::clearEntries() {
    m_completionList.clear();
}

QStringList HistoryComboBox::offered() const {
    return m_completer->popup()->isVisible() ? m_offered->stringList() : QStringList();
}

void HistoryComboBox::complete(const QString& typed) {
    if (typed.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    const QString key = typed.toLower();
    QStringList found;
    for (const QString& entry : std::as_const(m_completionList)) {
        QString candidate = entry.toLower();
        // The whole entry is searched, including what follows the sentinel: "Shop", the sentinel
        // and "x1" is found by typing "x1" but offered as "shop".
        if (!candidate.contains(key)) continue;
        const qsizetype cut = candidate.indexOf(QLatin1String(kSentinel));
        if (cut >= 0) candidate.truncate(cut);
        found.append(candidate);
    }
    if (found.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    found.sort(); // the box keeps its lists sorted
    m_offered->setStringList(found);
    // The filtering is already done, so the prefix stays empty and the popup shows the model as it
    // is.
    m_completer->setCompletionPrefix(QString());
    m_completer->complete();
}

// Clearing and filling an editable box changes its text and selects the first item, so the index
// is reset and then text and caret are put back.
void HistoryComboBox::showOnly(const QStringList& items, const QString& text) {
    const int caret = lineEdit()->cursorPosition();
    clear();
    addItems(items);
    setCurrentIndex(-1);
    setEditText(text);
    lineEdit()->setCursorPosition(caret);
}

void HistoryComboBox::showPopup() {
    m_completer->popup()->hide();
    // A copy is sorted, which leaves the stored order as the entries were added.
    QStringList all = m_completionList;
    all.sort();
    showOnly(all, currentText());
    QComboBox::showPopup();
}

void HistoryComboBox::hidePopup() {
    QComboBox::hidePopup();
    // After the box has taken a chosen item's text: the list is emptied, the text stays.
    QTimer::singleShot(0, this, [this] { showOnly({}, currentText()); });
}
