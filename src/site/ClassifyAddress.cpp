#include "site/ClassifyAddress.h"

#include "base/Config.h"

#include <QCoreApplication>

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
    // Marked for translation: the window shows them in the interface's language (ShownSiteName).
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("SiteName", "QQ空间"),
        QT_TRANSLATE_NOOP("SiteName", "百度"),
        QT_TRANSLATE_NOOP("SiteName", "网易"),
        QT_TRANSLATE_NOOP("SiteName", "人人"),
        QT_TRANSLATE_NOOP("SiteName", "新浪"),
        "56",
        "POCO",
        QT_TRANSLATE_NOOP("SiteName", "又拍"),
        "51",
        "ZOL",
        "PChome",
        QT_TRANSLATE_NOOP("SiteName", "淘宝"),
        QT_TRANSLATE_NOOP("SiteName", "美空"),
        QT_TRANSLATE_NOOP("SiteName", "宝宝树"),
        QT_TRANSLATE_NOOP("SiteName", "太平洋电脑"),
        QT_TRANSLATE_NOOP("SiteName", "虎扑"),
        QT_TRANSLATE_NOOP("SiteName", "京东"),
        "Instagram",
        QT_TRANSLATE_NOOP("SiteName", "花瓣"),
    };
    QStringList out;
    for (const char* n : names)
        out.append(QString::fromUtf8(n));
    return out;
}

QString ShownSiteName(const QString& name) {
    return QCoreApplication::translate("SiteName", name.toUtf8().constData());
}
