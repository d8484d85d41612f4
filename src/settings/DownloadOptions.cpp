#include "settings/DownloadOptions.h"

DownloadOptionBits OptionsAfterToggle(DownloadOptionBits options, DownloadOption option) {
    const bool on = !options.has(option);
    options.set(option, on);
    // The two options of the other site exclude each other.
    if (on && option == DownloadOption::TaobaoMain) options.set(DownloadOption::TaobaoDesc, false);
    if (on && option == DownloadOption::TaobaoDesc) options.set(DownloadOption::TaobaoMain, false);
    return options;
}
