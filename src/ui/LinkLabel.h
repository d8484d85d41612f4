// A label holding one link: Tab lands on the link itself, one visible stop, not first on the label around it.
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
};
