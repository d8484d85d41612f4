#include "ui/HistoryComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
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
    connect(lineEdit(), &QLineEdit::textEdited, this, &HistoryComboBox::complete);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& text) {
                setEditText(text);
                emit entryChosen(text);
            });
    connect(this, &QComboBox::textActivated, this, &HistoryComboBox::entryChosen);
    // Filters installed later see events first: this one goes before the completer's own.
    m_completer->popup()->installEventFilter(this);
    connect(m_completer->popup()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { m_picked = current.isValid(); });
}

bool HistoryComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_completer->popup() && event->type() == QEvent::KeyPress && !m_picked) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Nothing picked: the list goes and Enter does what it does on the typed text.
            m_completer->popup()->hide();
            QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QApplication::sendEvent(lineEdit(), &again);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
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
    QStringList found;
    for (const QString& entry : std::as_const(m_completionList)) {
        if (!entry.contains(typed, Qt::CaseInsensitive)) continue;
        QString candidate = entry;
        const qsizetype cut = candidate.indexOf(QLatin1String(kSentinel), 0, Qt::CaseInsensitive);
        if (cut >= 0) candidate.truncate(cut);
        found.append(candidate);
    }
    if (found.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    found.sort(); // the box keeps its lists sorted
    m_offered->setStringList(found);
    m_completer->setCompletionPrefix(QString());
    m_completer->complete();
    // The completer puts its first offer under the keyboard; an offer counts only once the user picks it.
    m_completer->popup()->selectionModel()->clear();
    m_picked = false;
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
