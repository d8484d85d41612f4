// The splash window's artwork.
#include "ui/SplashWindow.h"

#include <gtest/gtest.h>

namespace {

TEST(SplashWindow, TheSplashArtworkHasItsCutOutAndTextRoom) {
    const QImage art = SplashWindow::Artwork();
    EXPECT_EQ(art.size(), QSize(300, 167));
    EXPECT_EQ(art.pixel(0, 0), SplashWindow::kCutOut); // corners are cut out of the window's shape
    EXPECT_NE(art.pixel(150, 100), SplashWindow::kCutOut);
    EXPECT_EQ(SplashWindow::TextRect(), QRect(QPoint(30, 50), QPoint(291, 160)));
}

} // namespace
