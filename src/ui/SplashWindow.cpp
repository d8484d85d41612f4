/*
 * Draws the picture once in memory, shapes the window by one exact colour in it, and paints the
 * text over it on each repaint. The constructor sizes, masks and centres the window without
 * showing it; fadeIn shows it, and fadeOutAndClose ends in close, which deletes it, so the object
 * must be created with new. Escape is only reported by a signal.
 */
#include "ui/SplashWindow.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>

QImage SplashWindow::Artwork() {
    QImage img(300, 167, QImage::Format_RGB32);
    img.fill(kCutOut);
    QPainter p(&img);
    // The card's edge is drawn without smoothing, so no blended pixel sits between it and the cut-out colour.
    QLinearGradient card(0, 0, 300, 167);
    card.setColorAt(0, QColor(18, 52, 86));
    card.setColorAt(1, QColor(20, 110, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(card);
    p.drawRoundedRect(QRect(0, 0, 299, 166), 18, 18);
    p.setRenderHint(QPainter::Antialiasing);
    // Three stacked photos.
    const QColor frames[] = {QColor(255, 255, 255, 90), QColor(255, 255, 255, 150), QColor(255, 255, 255)};
    // The photos are turned by -14, -4 and 6 degrees, the opaque one last and on top; save and
    // restore keep the turns from adding up.
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(246, 30);
        p.rotate(-14 + 10 * i);
        p.setBrush(frames[i]);
        p.drawRoundedRect(QRectF(-18, -14, 36, 28), 3, 3);
        p.restore();
    }
    p.setBrush(QColor(240, 170, 60));
    p.drawEllipse(QPointF(252, 26), 4, 4);
    QFont title = p.font();
    title.setPixelSize(26);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(30, 10, 200, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Norvale"));
    p.setPen(QColor(255, 255, 255, 70));
    p.drawLine(30, 46, 270, 46);
    return img;
}

SplashWindow::SplashWindow(const QString& text, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(Artwork()), m_text(text) {
    setObjectName(QStringLiteral("splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(QStringLiteral("Norvale"));
    setAccessibleDescription(text);
    setFixedSize(m_picture.size());
    // Only pixels equal to kCutOut drop out, so artwork in exactly that colour would become a
    // hole.
    setMask(QBitmap::fromImage(m_picture.createMaskFromColor(kCutOut, Qt::MaskOutColor)));
    setFocusPolicy(Qt::StrongFocus);
    // Relies on the fixed size set above: in a 1920 x 1040 area at the origin, centre (959, 519)
    // minus (149, 83) gives the corner (810, 436).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
    QFont f = font();
    f.setPointSize(10);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(TextRect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_text);
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        emit escapePressed();
    else
        QWidget::keyPressEvent(event);
}

void SplashWindow::fadeIn() {
    // Set before show, or the window could flash at full opacity.
    setWindowOpacity(0.0);
    show();
    raise();
    activateWindow();
    // Key presses go to the widget with the focus, and Escape has to arrive here.
    setFocus();
    auto* a = new QPropertyAnimation(this, "windowOpacity", this);
    a->setDuration(500);
    a->setStartValue(0.0);
    a->setEndValue(1.0);
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void SplashWindow::fadeOutAndClose() {
    auto* a = new QPropertyAnimation(this, "windowOpacity", this);
    a->setDuration(200);
    // A fade-out begun at opacity 0.4 goes down from there instead of jumping to 1 first.
    a->setStartValue(windowOpacity());
    a->setEndValue(0.0);
    connect(a, &QPropertyAnimation::finished, this, &QWidget::close);
    a->start(QAbstractAnimation::DeleteWhenStopped);
}
