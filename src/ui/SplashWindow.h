// The start-up window: Norvale's artwork with its cut-out colour made transparent and a text on it. Fades in,
// fades out when start-up is done; Escape on it ends the program.
#pragma once

#include <QImage>
#include <QWidget>

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow(const QString& text, QWidget* parent = nullptr);

    // 300 x 167; pixels of this colour are cut out of the window's shape.
    static QImage Artwork();
    static constexpr QRgb kCutOut = qRgb(212, 120, 120);
    static QRect TextRect() { return QRect(QPoint(30, 50), QPoint(291, 160)); }

    void fadeIn();          // 500 ms
    void fadeOutAndClose(); // 200 ms, then the window is deleted
    QString text() const { return m_text; }

signals:
    void escapePressed();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_picture;
    QString m_text;
};
