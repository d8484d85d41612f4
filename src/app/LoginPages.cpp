#include "app/LoginPages.h"

#include "core/Config.h"
#include "core/FixedTexts.h"

#include <QStringList>

namespace {

struct LoginPage {
    int command;
    const char* address;
};
// Yupoo's entry is built from the main host; the custom entry opens the usage notes.
const LoginPage kPages[] = {
    {32781, "http://user.qzone.qq.com/"},
    {32782, "http://t.qq.com/"},
    {32789, "http://hi.baidu.com"},
    {32790, "http://reg.163.com/"},
    {32791, "http://www.renren.com"},
    {32792, nullptr},
    {32793, "http://www.moko.cc/jsps/common/login.jsp?tourl=http%3A//www.moko.cc/"},
    {32794, "http://weibo.com"},
    {32803, "https://login.taobao.com/member/login.jhtml"},
    {32813, "http://www.56.com/login/"},
    {32815, "http://passport.hupu.com/login"},
};

bool DigitsOnly(const QString& text) {
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

} // namespace

QString LoginStartAddress(int command, const QString& addressBoxText, int qqKind) {
    if (command == 32792) return QStringLiteral("http://%1/account/login/").arg(Config::SiteMainHost());
    if (command == 32795) return HelpPageAddress(HelpPage::Usage).toString();
    const QStringList custom = Config::Value("NORVALE_LOGIN_PAGES", QString()).split(u'|');
    for (int i = 0; i < int(std::size(kPages)); ++i) {
        if (kPages[i].command != command) continue;
        QString address = custom.size() == int(std::size(kPages)) && !custom[i].isEmpty()
                              ? custom[i]
                              : QString::fromLatin1(kPages[i].address ? kPages[i].address : "");
        const QString digits = addressBoxText.trimmed();
        if (command == 32781 && qqKind == 0 && DigitsOnly(digits)) address += digits;
        return address;
    }
    return {};
}
