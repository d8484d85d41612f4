// Fixed texts the program keeps enciphered (under the configured key text) and deciphers when it shows them,
// and the addresses of the help pages.
#pragma once

#include <QString>
#include <QUrl>

enum class FixedText {
    TopNotice,       // the line at the top of the window until the first listing
    SplashText,      // drawn on the splash window
    AboutLine,       // the second line of the about box
    BadAddress,      // an address that cannot be listed
    NoAlbumSelected, // "下载" with no album selected
};

// In the interface's language: a translation where one is installed, else the deciphered text.
QString FixedTextOf(FixedText which);
// "版本号：" and the program's version: the about box shows it, the service's newest version is held against
// it.
QString VersionLine();
// The same in the interface's language, for the about box.
QString ShownVersionLine();

enum class HelpPage {
    Usage,     // 使用说明
    Questions, // 软件咨询, and the link at the bottom of the window
    Feedback,  // 问题反馈
    FileTools, // 文件处理
};

// NORVALE_HELP_PAGES overrides the four addresses ("|"-separated, in the order above). By default they are
// sections of the usage notes installed with the program. Only http(s) and local-file addresses are returned;
// anything else gives an empty (invalid) address, which is never opened.
QUrl HelpPageAddress(HelpPage which);
// True for the addresses Norvale hands to a browser or file browser.
bool IsOpenableAddress(const QUrl& url);
