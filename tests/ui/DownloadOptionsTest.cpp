// The download dialog's two options: "跳过已存在的图片" shows a clear bit as ticked, "下载视频" a set one.
#include "base/Utf16.h"
#include "settings/Settings.h"
#include "ui/DownloadSettingsDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>

TEST(DownloadOptions, TheTwoBoxesFollowTheirBits) {
    ST_DOWNSET slot{0, 0, 5, 30};
    DownloadSettingsDialog dialog(slot);
    auto* skip = dialog.findChild<QCheckBox*>("skipExistingBox");
    auto* videos = dialog.findChild<QCheckBox*>("videosBox");
    ASSERT_TRUE(skip && videos);
    EXPECT_EQ(skip->text(), U(u"跳过已存在的图片"));
    EXPECT_EQ(videos->text(), U(u"下载视频"));
    const struct {
        uint16_t flags;
        bool skipTicked, videosTicked;
    } cases[] = {
        {0, true, false}, // a file of an older build: the defaults
        {SSF_REFETCH_EXISTING, false, false},
        {SSF_VIDEOS | SSF_FIX_ORDER, true, true},
        {SSF_REFETCH_EXISTING | SSF_VIDEOS, false, true},
    };
    for (const auto& c : cases) {
        dialog.setOptionFlags(c.flags);
        EXPECT_EQ(skip->isChecked(), c.skipTicked) << c.flags;
        EXPECT_EQ(videos->isChecked(), c.videosTicked) << c.flags;
        EXPECT_EQ(dialog.optionFlags(), c.flags & (SSF_REFETCH_EXISTING | SSF_VIDEOS)) << c.flags;
    }
    skip->setChecked(false);
    videos->setChecked(true);
    EXPECT_EQ(dialog.optionFlags(), SSF_REFETCH_EXISTING | SSF_VIDEOS);
}
