/*
 * Picks the page a login item opens: Yupoo's is built from the configured host, the custom item's
 * is the usage help page, and the rest come from a table that the configuration can replace.
 */
#include "app/LoginPages.h"

#include "base/Config.h"
#include "text/FixedTexts.h"

#include <QStringList>

namespace {

// In menu order, as NORVALE_LOGIN_PAGES lists them; Yupoo's entry is built from the main host.
const char* const kPages[] = {
    "http://user.qzone.qq.com/",
    "http://t.qq.com/",
    "http://hi.baidu.com",
    "http://reg.163.com/",
    "http://www.renren.com",
    nullptr,
    "http://www.moko.cc/jsps/common/login.jsp?tourl=http%3A//www.moko.cc/",
    "http://weibo.com",
    "https://login.taobao.com/member/login.jhtml",
    "http://www.56.com/login/",
    "http://passport.hupu.com/login",
};

// Empty text passes too; appending it leaves the address as it was.
bool DigitsOnly(const QString& text) {
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

} // namespace

QString LoginStartAddress(LoginSite site, const QString& addressBoxText, int qqKind) {
    if (site == LoginSite::Yupoo)
        return QStringLiteral("http://%1/account/login/").arg(Config::SiteMainHost());
    if (site == LoginSite::Custom) return HelpPageAddress(HelpPage::Usage).toString();
    const int i = static_cast<int>(site);
    // Used only if it splits into exactly as many parts as kPages has; an empty part falls back to
    // the built-in address. The enum value is the index, so both orders must match.
    const QStringList custom = Config::Value("NORVALE_LOGIN_PAGES", QString()).split(u'|');
    QString address = custom.size() == int(std::size(kPages)) && !custom[i].isEmpty()
                          ? custom[i]
                          : QString::fromLatin1(kPages[i] ? kPages[i] : "");
    const QString digits = addressBoxText.trimmed();
    if (site == LoginSite::Qq && qqKind == 0 && DigitsOnly(digits)) address += digits;
    return address;
}
