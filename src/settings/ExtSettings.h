// The optional "下载器扩展设置.ini": options without a dialog, re-read at the start of every job.
#pragma once

#include <QString>

#include <cstdint>

struct ExtSettings {
    uint8_t nQzoneV2Encoding = 0;
    uint8_t nQzoneV3Encoding = 0;
    uint8_t nQzoneNameMode = 0;
    uint8_t bTaobaoPriceInName = 0;
    int32_t nTaobaoPriceDelta = 0;
    uint8_t nInstagramPicMode = 1;
};

extern const char16_t* const EXT_SETTINGS_FILE_NAME;

void ReadExtSettings(ExtSettings& ext, const QString& dataDir);
