// Where each "登录" item opens the login browser. NORVALE_LOGIN_PAGES overrides the eleven site addresses
// ("|"-separated, in menu order, QQ to Hupu); the Yupoo one always follows the configured main host.
#pragma once

#include <QString>

// The items of the "登录" menu, in menu order.
enum class LoginSite {
    Qq,
    TencentWeibo,
    Baidu,
    Netease,
    Renren,
    Yupoo,
    Moko,
    SinaWeibo,
    Taobao,
    Site56,
    Hupu,
    Custom, // opens the usage notes
};

// addressBoxText and qqKind: for QQ's own space, whose address takes the QQ number typed in the address box.
QString LoginStartAddress(LoginSite site, const QString& addressBoxText, int qqKind);
