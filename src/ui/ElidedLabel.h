// A one-line label for texts of any length (the status lines): it never asks for more width than a few
// characters, cuts what does not fit with "…", and gives the whole text as its tool tip. A long message so
// never widens the window.
#pragma once

#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // What the line shows now: the text, cut to the width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
