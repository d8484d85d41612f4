/*
 * Writes small settings files into a temporary folder and checks what comes back, first through
 * IniReader by section and key, then through ReadExtSettings, which fills an ExtSettings record
 * from the same file name. The fixture rewrites that one file, so a later read in a test sees only
 * the latest text. UnsignedDecimal is checked directly.
 */
#include "settings/ExtSettings.h"
#include "settings/IniReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class Ini : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.path() + "/" + QString::fromUtf16(EXT_SETTINGS_FILE_NAME); }
    // WriteOnly truncates, so a second call replaces the first text, and the file is closed on
    // return, before a reader opens it. A failed ASSERT here leaves only this helper, not the
    // calling test.
    void write(const QByteArray& bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void writeUtf16(const QString& text) {
        // FF FE marks UTF-16LE. The units that follow are in host byte order, so they match the
        // mark on a little-endian machine.
        QByteArray b("\xFF\xFE");
        b.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        write(b);
    }
};

TEST_F(Ini, TextAndNumberReads) {
    write("; comment\n# another\n[Sec]\nname = value with blanks \nnum=  42abc\nneg=-5\nletters=abc\nempty=\n"
          "quoted=\"q v\"\n[other]\nname=wrong\n");
    const IniReader ini(path());
    EXPECT_EQ(ini.ReadText("sec", "NAME", "d"), "value with blanks");
    EXPECT_EQ(ini.ReadText("Sec", "missing", "d"), "d");
    EXPECT_EQ(ini.ReadText("Nope", "name", "d"), "d");
    EXPECT_EQ(ini.ReadText("Sec", "quoted", "d"), "q v");
    EXPECT_EQ(ini.ReadNumber("Sec", "num", 7), 42u);
    // ReadNumber returns an unsigned value, so -5 arrives as 0xFFFFFFFB and the cast turns it
    // back.
    EXPECT_EQ(int32_t(ini.ReadNumber("Sec", "neg", 7)), -5);
    EXPECT_EQ(ini.ReadNumber("Sec", "letters", 7), 0u); // not the default
    EXPECT_EQ(ini.ReadNumber("Sec", "empty", 7), 7u);
    EXPECT_EQ(ini.ReadNumber("Sec", "missing", 7), 7u);
}

TEST_F(Ini, LongValuesArriveWhole) {
    const QByteArray longValue(3000, 'v');
    write("[S]\nk=" + longValue + "\n");
    EXPECT_EQ(IniReader(path()).ReadText("S", "k", "").size(), 3000);
}

TEST_F(Ini, ExtensionSettingsFromUtf16AndGbkFiles) {
    writeUtf16(
        QString::fromUtf16(u"[QQ空间]\r\nV2编码=UTF8-BOM\r\nV3编码=utf8\r\n取原始名方式=3\r\n[淘宝]\r\n"
                           u"图片名中是否有价格=有\r\n价格增减=-5\r\n[Instagram]\r\n图片获取方式=2\r\n"));
    ExtSettings ext;
    ReadExtSettings(ext, dir.path());
    EXPECT_EQ(ext.nQzoneV2Encoding, 2);
    EXPECT_EQ(ext.nQzoneV3Encoding, 0); // compared with its case
    EXPECT_EQ(ext.nQzoneNameMode, 3);
    EXPECT_EQ(ext.bTaobaoPriceInName, 1);
    EXPECT_EQ(ext.nTaobaoPriceDelta, -5);
    EXPECT_EQ(ext.nInstagramPicMode, 2);

    // GBK bytes of "[淘宝]\n图片名中是否有价格=有\n", the form a Chinese Windows editor saves.
    write(QByteArray(
        "[\xCC\xD4\xB1\xA6]\n\xCD\xBC\xC6\xAC\xC3\xFB\xD6\xD0\xCA\xC7\xB7\xF1\xD3\xD0\xBC\xDB\xB8\xF1="
        "\xD3\xD0\nV2=AUTO\n"));
    // The same record is read into again, so values the new file lacks must fall back: the price
    // change goes from -5 to 0, the name mode from 3 to 1.
    ReadExtSettings(ext, dir.path());
    EXPECT_EQ(ext.bTaobaoPriceInName, 1);
    EXPECT_EQ(ext.nQzoneV2Encoding, 0);
    EXPECT_EQ(ext.nQzoneNameMode, 1);
    EXPECT_EQ(ext.nTaobaoPriceDelta, 0);
    EXPECT_EQ(ext.nInstagramPicMode, 1);

    write("\xEF\xBB\xBF[QQ\xE7\xA9\xBA\xE9\x97\xB4]\nV2\xE7\xBC\x96\xE7\xA0\x81="
          "BIG5\nV3\xE7\xBC\x96\xE7\xA0\x81=AUTOx\n");
    ReadExtSettings(ext, dir.path());
    EXPECT_EQ(ext.nQzoneV2Encoding, 8);
    EXPECT_EQ(ext.nQzoneV3Encoding, 16);
}

TEST_F(Ini, AMissingFileLeavesTheResetValuesAndTheNameMode) {
    ExtSettings ext;
    ext.nQzoneV2Encoding = 9;
    ext.nQzoneNameMode = 4;
    ext.nTaobaoPriceDelta = 3;
    ext.nInstagramPicMode = 0;
    ReadExtSettings(ext, dir.path());
    EXPECT_EQ(ext.nQzoneV2Encoding, 0);
    // With no file at all the name mode keeps its 4, unlike a file that merely lacks the key,
    // which gives 1.
    EXPECT_EQ(ext.nQzoneNameMode, 4);
    EXPECT_EQ(ext.nTaobaoPriceDelta, 0);
    EXPECT_EQ(ext.nInstagramPicMode, 1);
}

TEST(UnsignedDecimal, StandardConversion) {
    EXPECT_EQ(UnsignedDecimal("  12x"), 12u);
    EXPECT_EQ(UnsignedDecimal("+7"), 7u);
    EXPECT_EQ(UnsignedDecimal("-1"), 0xFFFFFFFFu);
    // Too large a number stops at the 32-bit maximum instead of wrapping, while -1 above does
    // wrap.
    EXPECT_EQ(UnsignedDecimal("99999999999"), 0xFFFFFFFFu);
    EXPECT_EQ(UnsignedDecimal(""), 0u);
}

} // namespace
