// The download dialog's two options: "跳过已存在的图片" shows RefetchExisting off as ticked, "下载视频" shows
// Videos on.
#include "settings/DownloadOptions.h"
#include "base/Utf16.h"
#include "ui/DownloadSettingsDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>

TEST(DownloadOptions, TheTwoBoxesFollowTheirBits) {
    const DownloadOption refetch = DownloadOption::RefetchExisting, videos = DownloadOption::Videos;
    DownloadLimits limits{5, 30, 0, 0};
    DownloadSettingsDialog dialog(limits);
    auto* skipBox = dialog.findChild<QCheckBox*>("skipExistingBox");
    auto* videosBox = dialog.findChild<QCheckBox*>("videosBox");
    ASSERT_TRUE(skipBox && videosBox);
    EXPECT_EQ(skipBox->text(), U(u"跳过已存在的图片"));
    EXPECT_EQ(videosBox->text(), U(u"下载视频"));
    const struct {
        DownloadOptionBits options;
        bool skipTicked, videosTicked;
    } cases[] = {
        {DownloadOptionBits(), true, false}, // a file of an older build: the defaults
        {DownloadOptionBits().set(refetch, true), false, false},
        {DownloadOptionBits().set(videos, true).set(DownloadOption::FixOrder, true), true, true},
        {DownloadOptionBits().set(refetch, true).set(videos, true), false, true},
    };
    for (const auto& c : cases) {
        dialog.setOptions(c.options);
        EXPECT_EQ(skipBox->isChecked(), c.skipTicked) << c.options.bits();
        EXPECT_EQ(videosBox->isChecked(), c.videosTicked) << c.options.bits();
        // Only its own two: the others are no part of what it gives back.
        const DownloadOptionBits own =
            DownloadOptionBits().set(refetch, c.options.has(refetch)).set(videos, c.options.has(videos));
        EXPECT_EQ(dialog.options().bits(), own.bits()) << c.options.bits();
    }
    skipBox->setChecked(false);
    videosBox->setChecked(true);
    EXPECT_EQ(dialog.options().bits(), DownloadOptionBits().set(refetch, true).set(videos, true).bits());
}
