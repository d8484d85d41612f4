#include "site/ClassifyAddress.h"

#include "base/Config.h"

namespace {

// Test order and the site index each test selects.
const int kSiteOfTest[22] = {0, 1, 2, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11, 11, 11, 12, 13, 14, 15, 16, 17, 18};

const char* const kDefaultFragments[24] = {
    "qq.com/",     "baidu.com/", "163.com/",       "renren.com/", "sina.com.cn/",  "weibo.com/",
    "56.com/",     "poco.cn/",   "yupoo.com/",     "51.com/",     "zol.com.cn/",   "pchome.net/",
    "taobao.com/", "tmall.com/", "1688.com/",      "moko.cc/",    "babytree.com/", "pconline.com.cn/",
    "hupu.com/",   "jd.com/",    "instagram.com/", "huaban.com/", "t.qq.com/",     "qun.qq.com/",
};

bool FoundPastStart(const QString& text, const QString& fragment) {
    return text.indexOf(fragment) >= 1;
}

} // namespace

QStringList ClassificationFragments() {
    const QString custom = Config::Value("NORVALE_CLASSIFY_FRAGMENTS", QString());
    QStringList parts = custom.split(u'|');
    if (!custom.isEmpty() && parts.size() == 24) return parts;
    parts.clear();
    for (const char* f : kDefaultFragments)
        parts.append(QLatin1String(f));
    return parts;
}

AddressClass ClassifyAddress(const QString& address, int currentSelection) {
    AddressClass result;
    result.site = currentSelection;
    // Today's addresses are https: both schemes classify.
    if (!address.contains(QLatin1String("http://")) && !address.contains(QLatin1String("https://")))
        return result;
    result.changed = true;
    const QStringList fragments = ClassificationFragments();
    for (int i = 0; i < 22; ++i) {
        if (FoundPastStart(address, fragments[i])) {
            result.site = kSiteOfTest[i];
            break;
        }
    }
    if (result.site == 0) {
        result.qqSubType = FoundPastStart(address, fragments[22])   ? 2
                           : FoundPastStart(address, fragments[23]) ? 1
                                                                    : 0;
    }
    return result;
}

QStringList BuiltInSiteNames() {
    static const char16_t* const names[] = {
        u"QQ空间",     u"百度", u"网易", u"人人",      u"新浪", u"56",   u"POCO",
        u"又拍",       u"51",   u"ZOL",  u"PChome",    u"淘宝", u"美空", u"宝宝树",
        u"太平洋电脑", u"虎扑", u"京东", u"Instagram", u"花瓣",
    };
    QStringList out;
    for (const char16_t* n : names)
        out.append(QString::fromUtf16(n));
    return out;
}
