/*
 * Fills the settings in two steps: defaults first, then the ini file's values over them, with a
 * default again for a key the file lacks. Without the file the function returns after the first
 * step.
 */
#include "settings/ExtSettings.h"

#include "base/Utf16.h"
#include "settings/IniReader.h"
#include "text/CodePages.h"

#include <QFile>

const char16_t* const EXT_SETTINGS_FILE_NAME = u"下载器扩展设置.ini";

static uint8_t EncodingValue(const QString& text) {
    static const struct {
        const char* word;
        uint8_t value;
    } words[] = {{"UTF8", TEXT_UTF8}, {"ANSI", 0}, {"AUTO", TEXT_AUTO}, {"BIG5", TEXT_BIG5}};
    // Only the start of the text has to match, and case counts: "UTF8 x" is taken as UTF8, while
    // "utf8" falls through to 0, the same as ANSI.
    for (const auto& w : words) {
        if (text.startsWith(QLatin1String(w.word))) return w.value;
    }
    return 0;
}

void ReadExtSettings(ExtSettings& ext, const QString& dataDir) {
    ext.nQzoneV2Encoding = 0;
    ext.nQzoneV3Encoding = 0;
    ext.bTaobaoPriceInName = 0;
    ext.nTaobaoPriceDelta = 0;
    ext.nInstagramPicMode = 1;
    QString dir = dataDir;
    if (!dir.isEmpty() && !dir.endsWith(u'/')) dir += u'/';
    const QString path = dir + QString::fromUtf16(EXT_SETTINGS_FILE_NAME);
    if (!QFile::exists(path)) return;
    const IniReader ini(path);
    const QString qzone = U(u"QQ空间");
    const QString taobao = U(u"淘宝");
    ext.nQzoneV2Encoding = EncodingValue(ini.ReadText(qzone, U(u"V2编码"), "ANSI"));
    ext.nQzoneV3Encoding = EncodingValue(ini.ReadText(qzone, U(u"V3编码"), "ANSI"));
    ext.nQzoneNameMode = static_cast<uint8_t>(ini.ReadNumber(qzone, U(u"取原始名方式"), 1));
    ext.bTaobaoPriceInName =
        ini.ReadText(taobao, U(u"图片名中是否有价格"), U(u"无")).startsWith(U(u"有")) ? 1 : 0;
    // The cast brings a negative number back: "-5" is read as 4294967291 and becomes -5 here.
    ext.nTaobaoPriceDelta = static_cast<int32_t>(ini.ReadNumber(taobao, U(u"价格增减"), 0));
    ext.nInstagramPicMode = static_cast<uint8_t>(ini.ReadNumber("Instagram", U(u"图片获取方式"), 1));
}
