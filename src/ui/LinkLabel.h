// A label holding one link: Tab and Shift+Tab land on the link itself, one visible stop, not first on the
// label around it, and the next press leaves it.
#pragma once

#include <QFocusEvent>
#include <QLabel>

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLabel::focusInEvent(event);
        if (event->reason() == Qt::TabFocusReason) QLabel::focusNextPrevChild(true);
        if (event->reason() == Qt::BacktabFocusReason) QLabel::focusNextPrevChild(false);
    }
    // The link has the focus from the start: a press moves on to the next control.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};
