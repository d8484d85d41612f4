// Which photo site a typed address belongs to: drives the site box and the QQ sub-type box.
#pragma once

#include <QString>
#include <QStringList>

struct AddressClass {
    int site = 0;         // site index (the site box item)
    int qqSubType = -1;   // for QQ: 0 QQ Zone, 1 QQ group, 2 Tencent Weibo; -1 otherwise
    bool changed = false; // false when the address holds neither "http://" nor "https://": the box stays
};

// Host fragments, in the order they are tested: 22 site tests, then the Tencent Weibo and QQ group
// fragments. NORVALE_CLASSIFY_FRAGMENTS overrides them with 24 "|"-separated values.
QStringList ClassificationFragments();

AddressClass ClassifyAddress(const QString& address, int currentSelection);

// The site box's names in site order (item 7 is Yupoo), for when no configuration service answers.
QStringList BuiltInSiteNames();
// A site name as the window shows it; a name the configuration service gave stays as it is.
QString ShownSiteName(const QString& name);
