<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>CliText</name>
    <message>
        <source>norvale-cli: %1; see --help</source>
        <translation>norvale-cli: %1；参见 --help</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>未知选项 %1</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 需要一个值</translation>
    </message>
    <message>
        <source>%1 does not go with %2</source>
        <translation>%1 不能用于 %2</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 不接受值</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>多余的参数 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>list needs an ADDRESS</source>
        <translation>list 需要指定 ADDRESS</translation>
    </message>
    <message>
        <source>download needs an ADDRESS</source>
        <translation>download 需要指定 ADDRESS</translation>
    </message>
    <message>
        <source>download needs --save DIR</source>
        <translation>download 需要指定 --save DIR</translation>
    </message>
    <message>
        <source>--albums &quot;%1&quot; is not a list of album numbers (1, 2, ... and ranges like 3-5, comma-separated)</source>
        <translation>--albums &quot;%1&quot; 不是相册编号列表（1, 2, ... 以及 3-5 这样的范围，以逗号分隔）</translation>
    </message>
    <message>
        <source>settings takes nothing, or set KEY VALUE</source>
        <translation>settings 不带参数，或带 set KEY VALUE</translation>
    </message>
    <message>
        <source>cannot read the cookie file %1</source>
        <translation>无法读取 Cookie 文件 %1</translation>
    </message>
    <message>
        <source>%1:%2: not a cookie line, skipped</source>
        <translation>%1:%2: 不是 Cookie 行，已跳过</translation>
    </message>
    <message>
        <source>no new albums: every album of the list was downloaded whole before</source>
        <translation>没有新相册：列表中的相册以前都已完整下载</translation>
    </message>
    <message>
        <source>albums %1 are not in the list (%2 albums)</source>
        <translation>相册 %1 不在列表中（共%2个相册）</translation>
    </message>
    <message>
        <source>album %1 is not in the list (%2 albums)</source>
        <translation>相册 %1 不在列表中（共%2个相册）</translation>
    </message>
    <message>
        <source>the settings could not be saved (soft.dat in %1): the value is not kept</source>
        <translation>无法保存设置（%1 中的 soft.dat）：该值未保留</translation>
    </message>
    <message>
        <source>unknown settings key: %1</source>
        <translation>未知设置项：%1</translation>
    </message>
    <message>
        <source>invalid value</source>
        <translation>参数错误</translation>
    </message>
    <message>
        <source>no login browser on the command line: unlock %1 in the window, or import its cookie with --cookies</source>
        <translation>命令行没有登录浏览器：请在窗口中解锁 %1，或用 --cookies 导入其 Cookie</translation>
    </message>
    <message>
        <source>this store is locked: it needs a password (--store-password)</source>
        <translation>此主页已加密：需要密码 (--store-password)</translation>
    </message>
    <message numerus="yes">
        <source>%n cookies imported</source>
        <translation>
            <numerusform>已导入%n个 Cookie</numerusform>
        </translation>
    </message>
    <message>
        <source>-&gt; yes (--yes)</source>
        <translation>-&gt; 是（--yes）</translation>
    </message>
    <message>
        <source>-&gt; no (--no)</source>
        <translation>-&gt; 否（--no）</translation>
    </message>
    <message>
        <source>stopping (Ctrl-C again quits at once)</source>
        <translation>正在终止（再按一次 Ctrl-C 立即退出）</translation>
    </message>
    <message>
        <source>folder: %1</source>
        <translation>文件夹：%1</translation>
    </message>
    <message>
        <source>received %1 MB in %2 s; download phase %3 s</source>
        <translation>共接收 %1 MB，用时 %2 秒；下载阶段 %3 秒</translation>
    </message>
    <message numerus="yes">
        <source>%n pictures failed:</source>
        <translation>
            <numerusform>%n张图片下载失败：</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pictures failed (--verbose lists them)</source>
        <translation>
            <numerusform>%n张图片下载失败（--verbose 可列出）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n videos skipped (the setting videos downloads them)</source>
        <translation>
            <numerusform>跳过%n个视频（打开设置项 videos 即可下载）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n videos</source>
        <translation>
            <numerusform>%n个视频</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n protected albums skipped (no password given; --cookies can unlock them)</source>
        <translation>
            <numerusform>跳过%n个加密相册（未提供密码；可用 --cookies 解锁）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>NORVALE_STORE_PASSWORD: %n line(s) without a store left unused (each line is STORE:PASSWORD)</source>
        <translation>
            <numerusform>NORVALE_STORE_PASSWORD：%n 行没有指明店铺，未使用（每行为 店铺:密码）</numerusform>
        </translation>
    </message>
    <message>
        <source>verify needs --save DIR</source>
        <translation>verify 需要指定 --save DIR</translation>
    </message>
    <message>
        <source>no member folder under %1 keeps a record of its files</source>
        <translation>%1 下没有记录了文件的会员文件夹</translation>
    </message>
    <message numerus="yes">
        <source>%n files checked</source>
        <translation>
            <numerusform>检查了 %n 个文件</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n missing or damaged</source>
        <translation>
            <numerusform>%n 个缺少或损坏</numerusform>
        </translation>
    </message>
    <message>
        <source>no command given (list, download, verify, settings, follow or sync)</source>
        <translation>没有给出命令（list、download、verify、settings、follow 或 sync）</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot; (list, download, verify, settings, follow or sync)</source>
        <translation>未知命令 &quot;%1&quot;（list、download、verify、settings、follow 或 sync）</translation>
    </message>
    <message>
        <source>follow takes add ADDRESS, remove ADDRESS|NUMBER, or list</source>
        <translation>follow 的用法为 add ADDRESS、remove ADDRESS|NUMBER 或 list</translation>
    </message>
    <message>
        <source>follow add needs --save DIR</source>
        <translation>follow add 需要 --save DIR</translation>
    </message>
    <message>
        <source>%1 is not followed (see follow list)</source>
        <translation>没有关注 %1（见 follow list）</translation>
    </message>
    <message>
        <source>nothing is followed yet: norvale-cli follow add ADDRESS --save DIR</source>
        <translation>还没有关注的地址：norvale-cli follow add ADDRESS --save DIR</translation>
    </message>
    <message>
        <source>the follow list %1 cannot be read; it is left as it is</source>
        <translation>关注列表 %1 无法读取；保持原样</translation>
    </message>
    <message>
        <source>the follow list could not be written in %1</source>
        <translation>无法在 %1 写入关注列表</translation>
    </message>
    <message>
        <source>already followed: %1 (number %2)</source>
        <translation>已经关注：%1（编号 %2）</translation>
    </message>
    <message>
        <source>following %1 into %2 (number %3)</source>
        <translation>已关注 %1，保存到 %2（编号 %3）</translation>
    </message>
    <message>
        <source>no longer following %1</source>
        <translation>不再关注 %1</translation>
    </message>
    <message>
        <source>never</source>
        <translation>从未</translation>
    </message>
    <message numerus="yes">
        <source>%n albums no longer listed</source>
        <translation>
            <numerusform>%n 个相册不再列出</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n followed addresses checked</source>
        <translation>
            <numerusform>已检查 %n 个关注地址</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n could not be listed</source>
        <translation>
            <numerusform>%n 个无法获取列表</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new albums</source>
        <translation>
            <numerusform>%n 个新相册</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 downloaded, %2 failed</source>
        <translation>已下载 %1 个，失败 %2 个</translation>
    </message>
    <message>
        <source>cannot use the certificate file %1: %2</source>
        <translation>无法使用证书文件 %1：%2</translation>
    </message>
    <message>
        <source>--limit-rate &quot;%1&quot; is not a rate (bytes a second, or a number with k, M or G)</source>
        <translation>--limit-rate &quot;%1&quot; 不是速率（每秒字节数，或带 k、M、G 的数字）</translation>
    </message>
    <message>
        <source>--proxy is no proxy address: %1</source>
        <translation>--proxy 不是代理地址：%1</translation>
    </message>
    <message>
        <source>NORVALE_PROXY is no proxy address: %1</source>
        <translation>NORVALE_PROXY 不是代理地址：%1</translation>
    </message>
    <message>
        <source>the window&apos;s proxy setting is no proxy address: %1</source>
        <translation>窗口的代理设置不是可用的代理地址：%1</translation>
    </message>
    <message>
        <source>cannot read the cookie store %1</source>
        <translation>无法读取 Cookie 文件 %1</translation>
    </message>
    <message>
        <source>the setting limit-rate &quot;%1&quot; is not a rate (bytes a second, or a number with k, M or G)</source>
        <translation>设置 limit-rate “%1”不是速率（每秒字节数，或带 k、M、G 的数字）</translation>
    </message>
    <message numerus="yes">
        <source>%n originals did not arrive and were replaced by their big copy</source>
        <translation>
            <numerusform>%n 张原图没有下载到，已改下大图</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n albums removed by the site (never asked for again)</source>
        <translation>
            <numerusform>%n 个相册已被网站删除（不再请求）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of the failed pictures removed by the site</source>
        <translation>
            <numerusform>失败的图片中有 %n 张已被网站删除</numerusform>
        </translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>--from-now and --all do not go together</source>
        <translation>--from-now 与 --all 不能同时使用</translation>
    </message>
    <message>
        <source>Follow %1: download only the albums it lists from now on [Enter], or all its albums not downloaded yet [a]? </source>
        <translation>关注 %1：只下载以后的新相册 [回车]，还是下载现有的全部未下载相册 [a]？</translation>
    </message>
    <message>
        <source>follow add needs --from-now (only albums listed from now on) or --all (every album not downloaded yet) when nobody is at a terminal to ask</source>
        <translation>没有终端可以询问时，follow add 需要 --from-now（只下载以后的新相册）或 --all（下载全部未下载的相册）</translation>
    </message>
    <message>
        <source>%1 could not be listed, so it is not followed: %2</source>
        <translation>%1 无法获取相册列表，因此没有关注：%2</translation>
    </message>
    <message numerus="yes">
        <source>%n albums listed now are marked as seen: a sync downloads only albums listed after them</source>
        <translation>
            <numerusform>现有的%n个相册已标记为已见：同步只下载以后的新相册</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n protected (no password)</source>
        <translation>
            <numerusform>%n个加密相册（没有密码）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n removed by the site</source>
        <translation>
            <numerusform>%n个相册已被网站删除</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n seen when followed</source>
        <translation>
            <numerusform>%n个相册在关注时已见</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 stopped</source>
        <translation>%1个已停止</translation>
    </message>
    <message>
        <source>  album failed: %1 %2</source>
        <translation>  相册失败：%1 %2</translation>
    </message>
    <message>
        <source>usage: norvale-cli [OPTIONS] list ADDRESS [--save DIR] [--json] [--store-password TEXT]
       norvale-cli [OPTIONS] download ADDRESS --save DIR [--albums LIST] [--new-only] [--yes|--no]
                   [--verbose] [--json] [--store-password TEXT]
       norvale-cli [OPTIONS] verify --save DIR [ADDRESS] [--json]
       norvale-cli [OPTIONS] settings [set KEY VALUE]
       norvale-cli [OPTIONS] follow add ADDRESS --save DIR [--from-now|--all] |
                   follow remove ADDRESS|NUMBER | follow list [--json]
       norvale-cli [OPTIONS] sync [--check-only] [--json] [ADDRESS|NUMBER...]
       norvale-cli --help | --version

Lists the albums of a photo-site address, or downloads them, one folder per album.

Options:
  --data-dir DIR  data folder (settings, cookies); default: NORVALE_DATA_DIR, else
                  $XDG_DATA_HOME/Norvale (~/.local/share/Norvale); made (mode 0700) when missing
  --cookies FILE  adds the cookies of a Netscape cookies.txt to the data folder&apos;s cookie store first
  -q, --quiet     errors and the final summary only
  --json          list: one JSON object a line per album; download: one per finished album, then a
                  summary object; follow list: one per entry; sync: one per entry, then a summary
  --save DIR      download, follow add: the save folder (the member&apos;s folder is made inside);
                  list: marks the albums downloaded whole there before (&quot;已下载&quot; in a fifth
                  column); verify: checks the files the member folders there recorded (of
                  ADDRESS&apos;s member only, when given)
  --albums LIST   download: album numbers as list prints them, comma-separated, ranges like 3-5
                  (default: every album)
  --new-only      download: only the albums not downloaded whole before into the save folder
  --yes, --no     download: the answer to questions such as a protected album&apos;s password (default:
                  no; there is no login browser here, a cookie unlocks an album)
  --verbose       download: lists each failed picture with its cause
  --check-only    sync: lists the followed addresses and says what is new, downloads nothing
  --from-now, --all
                  follow add: only albums listed after now are new (those listed now are marked
                  as seen), or every album not downloaded whole; asked on a terminal
  --cacert FILE   list, download, sync: certificate authorities (PEM) trusted besides the system&apos;s
                  (also NORVALE_CA_BUNDLE); certificates are always checked
  --proxy URL     list, download, sync: the proxy of every request (http://, https://, socks5h://;
                  a password may be in it and is never shown); default: NORVALE_PROXY, else the
                  window&apos;s proxy setting, else http_proxy, https_proxy and no_proxy
  --limit-rate RATE
                  list, download, sync: bytes a second for the whole job, all transfers together, as
                  curl writes it (200k, 1M; 0: no limit); default: the setting limit-rate
  --store-password TEXT
                  list, download: opens the store of ADDRESS when it locks its home page
                  (NORVALE_STORE_PASSWORD: one STORE:PASSWORD a line, each for its own store)
  -h, --help      this text
  --version       the version

Settings keys: threads, timeout, min-size, max-size, prefix, suffix, find, replace, folder-prefix,
folder-suffix, name-mode, folder-mode, fix-format, fix-order, name-file, list-only, open-folder,
skip-known, yupoo-large, skip-existing, videos, skip-titles, limit-rate, streams (see norvale-cli(1)).
yupoo-large on (the default) fetches a store picture&apos;s big copy; off fetches the original upload,
replaced by its big copy when it does not arrive.

follow keeps the addresses you keep up with (a store, a category, a search) with their save folders;
sync lists each of them (or those named) and downloads the albums that are new: not downloaded
whole before, not seen when followed from now on, not removed by the site, not protected, and no
title holding a word of skip-titles; protected and removed albums are counted apart.

Ctrl-C or SIGTERM stops the job; a second Ctrl-C quits at once.
list exits 0 when albums were found, 1 when none, 2 on a usage error, 5 when a list page after the
first could not be read (the albums found are listed).
download exits 0 when every picture arrived, 1 when the job ended early (no album, bad save path,
stopped), 2 on a usage error, 3 when some pictures failed (--verbose lists them), 5 when a list page
after the first could not be read (the albums found were downloaded), 4 when protected albums were
skipped (3, then 5, win over 4).
verify exits 0 when every recorded file is there and whole, 1 when no member folder under DIR keeps a
record, 3 when files are missing or damaged (their albums are downloaded again by download
--new-only).
sync exits with the worst status of its entries in that order (1, 3, 5, 4); an entry nothing could
be listed of counts as 1. follow exits 0 when done, 1 when refused (already followed, not followed,
the follow list unreadable), 2 on a usage error.
</source>
        <translation>用法：norvale-cli [OPTIONS] list ADDRESS [--save DIR] [--json] [--store-password TEXT]
      norvale-cli [OPTIONS] download ADDRESS --save DIR [--albums LIST] [--new-only] [--yes|--no]
                  [--verbose] [--json] [--store-password TEXT]
      norvale-cli [OPTIONS] verify --save DIR [ADDRESS] [--json]
      norvale-cli [OPTIONS] settings [set KEY VALUE]
      norvale-cli [OPTIONS] follow add ADDRESS --save DIR [--from-now|--all] |
                  follow remove ADDRESS|NUMBER | follow list [--json]
      norvale-cli [OPTIONS] sync [--check-only] [--json] [ADDRESS|NUMBER...]
      norvale-cli --help | --version

获取相册网站地址的相册列表，或下载这些相册，每个相册一个文件夹。

选项：
  --data-dir DIR  数据文件夹（设置、Cookie）；默认为 NORVALE_DATA_DIR，否则为
                  $XDG_DATA_HOME/Norvale（~/.local/share/Norvale）；不存在时创建（权限 0700）
  --cookies FILE  先把 Netscape 格式的 cookies.txt 中的 Cookie 导入数据文件夹的 Cookie 库
  -q, --quiet     只输出错误和最后的汇总
  --json          list：每个相册一行 JSON 对象；download：每完成一个相册一行，最后是一个
                  汇总对象；follow list：每个关注一行；sync：每个关注一行，最后是汇总
  --save DIR      download、follow add：保存文件夹（会员文件夹建在其中）；list：标出以前已完整下载到
                  该文件夹的相册（第五列显示 &quot;已下载&quot;）；verify：检查其中会员文件夹记录的文件
                  （给出 ADDRESS 时只查该会员的）
  --albums LIST   download：相册编号（即 list 输出的编号），以逗号分隔，可用 3-5 这样的范围
                  （默认：全部相册）
  --new-only      download：只下载以前未完整下载到保存文件夹的相册
  --yes, --no     download：对询问（如加密相册是否输入密码）的回答（默认：否；
                  命令行没有登录浏览器，加密相册要用 Cookie 解锁）
  --verbose       download：逐一列出下载失败的图片及原因
  --check-only    sync：只获取关注地址的列表并报告新相册，不下载
  --from-now, --all
                  follow add：只有以后列出的相册算新相册（现在列出的标记为已见），或所有未完整下载的
                  相册都算；在终端上会询问
  --cacert FILE   list、download、sync：除系统证书库外另行信任的证书颁发机构（PEM）
                  （也可用 NORVALE_CA_BUNDLE）；证书始终会检查
  --proxy URL     list、download、sync：所有请求使用的代理（http://、https://、socks5h://；
                  其中可含密码，密码从不显示）；默认为 NORVALE_PROXY，否则为窗口的代理设置，
                  否则为 http_proxy、https_proxy 和 no_proxy
  --limit-rate RATE
                  list、download、sync：整个任务每秒最多接收的字节数，所有传输合计，写法同 curl
                  （200k、1M；0 为不限）；默认为设置项 limit-rate
  --store-password TEXT
                  list、download：打开 ADDRESS 所在的主页加密的店铺
                  （NORVALE_STORE_PASSWORD：每行一个 店铺:密码，各自只发给自己的店铺）
  -h, --help      显示本帮助
  --version       显示版本

设置项：threads, timeout, min-size, max-size, prefix, suffix, find, replace, folder-prefix,
folder-suffix, name-mode, folder-mode, fix-format, fix-order, name-file, list-only, open-folder,
skip-known, yupoo-large, skip-existing, videos, skip-titles, limit-rate, streams（见 norvale-cli(1)）。
yupoo-large 为 on（默认）时下载店铺图片的大图；为 off 时下载原图，原图下载不到时改下大图。

follow 记下你关注的地址（店铺、分类、搜索）及其保存文件夹；sync 获取每个关注地址（或指定的）
的列表，并下载新相册：以前未完整下载、不是关注时已见、未被网站删除、不是加密相册，且标题不含
skip-titles 中任一词；加密相册和已删除的相册另行计数。

Ctrl-C 或 SIGTERM 终止任务；再按一次 Ctrl-C 立即退出。
list 的退出状态：找到相册为 0，没有相册为 1，用法错误为 2，第一页之后的某个列表页
读取失败为 5（已找到的相册照常列出）。
download 的退出状态：所有图片都已下载为 0，任务提前结束（没有相册、保存路径有误、
已终止）为 1，用法错误为 2，部分图片下载失败（--verbose 可列出）为 3，第一页之后的某个列表页
读取失败（已找到的相册已下载）为 5，跳过了加密相册为 4
（优先级：3 高于 5，5 高于 4）。
verify 的退出状态：记录的文件都在且完好为 0，DIR 下没有带记录的会员文件夹为 1，
有文件缺少或损坏为 3（download --new-only 会重新下载它们所在的相册）。
sync 的退出状态为各关注地址中最差的一个，按上面的顺序（1、3、5、4）；无法获取列表的地址算作 1。
follow 完成为 0，被拒绝（已关注、未关注、关注列表无法读取）为 1，用法错误为 2。

</translation>
    </message>
    <message>
        <source>album %1/%2 %3</source>
        <translation>相册 %1/%2 %3</translation>
    </message>
    <message>
        <source>%1/%2 pictures  %3 MB/s</source>
        <translation>图片 %1/%2  %3 MB/s</translation>
    </message>
    <message>
        <source>albums: %1 complete</source>
        <translation>相册：%1个完成</translation>
    </message>
    <message>
        <source>, %1 failed</source>
        <translation>，%1个失败</translation>
    </message>
    <message>
        <source>, %1 removed</source>
        <translation>，%1个已删除</translation>
    </message>
    <message>
        <source>the setting streams &quot;%1&quot; is neither auto nor a number 1 to 64</source>
        <translation>设置 streams “%1”既不是 auto，也不是 1 到 64 的数字</translation>
    </message>
    <message>
        <source>, %1 protected</source>
        <translation>，%1个加密</translation>
    </message>
    <message>
        <source>, </source>
        <translation>，</translation>
    </message>
    <message>
        <source>; </source>
        <translation>；</translation>
    </message>
    <message>
        <source>: </source>
        <translation>：</translation>
    </message>
</context>
</TS>
