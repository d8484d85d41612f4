<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Norvale</source>
        <translation>Norvale</translation>
    </message>
    <message>
        <source>版本号：</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AlbumCause</name>
    <message>
        <source>相册已不存在</source>
        <translation>Album removed</translation>
    </message>
    <message>
        <source>页面读取失败</source>
        <translation>Page unreadable</translation>
    </message>
    <message>
        <source>页面没有图片</source>
        <translation>Page shows no pictures</translation>
    </message>
    <message>
        <source>图片少于列表所示</source>
        <translation>Fewer than listed</translation>
    </message>
    <message>
        <source>文件写入失败</source>
        <translation>File not written</translation>
    </message>
    <message>
        <source>图片已被删除</source>
        <translation>pictures removed</translation>
    </message>
</context>
<context>
    <name>AlbumGrid</name>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>相册列表</source>
        <translation>Album list</translation>
    </message>
    <message numerus="yes">
        <source>%n张</source>
        <translation>
            <numerusform>%n picture</numerusform>
            <numerusform>%n pictures</numerusform>
        </translation>
    </message>
    <message>
        <source>，加密</source>
        <translation>, locked</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>AlbumList</name>
    <message>
        <source>未知</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>加密相册</source>
        <translation>locked album</translation>
    </message>
    <message>
        <source>私密相册</source>
        <translation>private album</translation>
    </message>
    <message>
        <source>好友可见</source>
        <translation>friends only</translation>
    </message>
    <message>
        <source>已下载</source>
        <translation>downloaded</translation>
    </message>
    <message>
        <source>已忽略</source>
        <translation>ignored</translation>
    </message>
    <message>
        <source>已删除</source>
        <translation>removed</translation>
    </message>
</context>
<context>
    <name>ClassicAlbumPhotos</name>
    <message>
        <source>请先在登录菜单里登录你的又拍帐号，登录时勾上下次自动登录</source>
        <translation>Log in to your Yupoo account from the &lt;Log in&gt; menu first, and tick auto login when logging in</translation>
    </message>
</context>
<context>
    <name>DownloadJob</name>
    <message>
        <source>相册「%1」已加密，是否输入密码？</source>
        <translation>The album &quot;%1&quot; is locked. Enter its password?</translation>
    </message>
    <message numerus="yes">
        <source>%n张图片下载失败</source>
        <translation>
            <numerusform>%n picture failed</numerusform>
            <numerusform>%n pictures failed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n个视频</source>
        <translation>
            <numerusform>%n video</numerusform>
            <numerusform>%n videos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>跳过%n个视频</source>
        <translation>
            <numerusform>%n video skipped</numerusform>
            <numerusform>%n videos skipped</numerusform>
        </translation>
    </message>
    <message>
        <source>请先设置保存路径</source>
        <translation>Set the save folder first</translation>
    </message>
    <message>
        <source>请检测设置的保存路径是否有误</source>
        <translation>Check the save folder: it cannot be used</translation>
    </message>
    <message>
        <source>已开始下载图片</source>
        <translation>Downloading pictures</translation>
    </message>
    <message>
        <source>下载已终止</source>
        <translation>Download stopped</translation>
    </message>
    <message>
        <source>下载完毕</source>
        <translation>Download finished</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message numerus="yes">
        <source>%n张原图没有下载到，已改下大图</source>
        <translation>
            <numerusform>%n original did not arrive; its big copy was downloaded</numerusform>
            <numerusform>%n originals did not arrive; their big copies were downloaded</numerusform>
        </translation>
    </message>
    <message>
        <source>相册「%1」的页面有%2项，列表显示%3项</source>
        <translation>The album &quot;%1&quot;: its pages hold %2 items, the list showed %3</translation>
    </message>
    <message numerus="yes">
        <source>%n张图片已被删除</source>
        <translation>
            <numerusform>%n picture removed by the site</numerusform>
            <numerusform>%n pictures removed by the site</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n个相册已被删除</source>
        <translation>
            <numerusform>%n album removed by the site</numerusform>
            <numerusform>%n albums removed by the site</numerusform>
        </translation>
    </message>
    <message>
        <source>正在下载第%1/%2个相册</source>
        <translation>Downloading album %1/%2</translation>
    </message>
    <message>
        <source>正在下载第%1个相册</source>
        <translation>Downloading album %1</translation>
    </message>
</context>
<context>
    <name>DownloadPool</name>
    <message>
        <source>已下载%1/%2......</source>
        <translation>Downloaded %1/%2......</translation>
    </message>
</context>
<context>
    <name>DownloadSettingsDialog</name>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>下载参数设置</source>
        <translation>Download settings</translation>
    </message>
    <message>
        <source>线程数(1~15)：</source>
        <translation>Threads (1-15):</translation>
    </message>
    <message>
        <source>超时(S, &gt;=10)：</source>
        <translation>Timeout (s, &gt;=10):</translation>
    </message>
    <message>
        <source>图片最小值(K)：</source>
        <translation>Min picture size (KB):</translation>
    </message>
    <message>
        <source>图片最大值(K)：</source>
        <translation>Max picture size (KB):</translation>
    </message>
    <message>
        <source>跳过已存在的图片</source>
        <translation>Skip existing pictures</translation>
    </message>
    <message>
        <source>下载视频</source>
        <translation>Download videos</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>线程数</source>
        <translation>Threads</translation>
    </message>
    <message>
        <source>超时(秒)</source>
        <translation>Timeout (s)</translation>
    </message>
    <message>
        <source>图片最小值(K)</source>
        <translation>Min picture size (KB)</translation>
    </message>
    <message>
        <source>图片最大值(K)</source>
        <translation>Max picture size (KB)</translation>
    </message>
    <message>
        <source>%1须在%2到%3之间，请重新输入</source>
        <translation>%1 must be between %2 and %3; enter it again</translation>
    </message>
    <message>
        <source>参数错误</source>
        <translation>Invalid value</translation>
    </message>
    <message>
        <source>不限</source>
        <translation>no limit</translation>
    </message>
    <message>
        <source>%1须在%2到%3之间</source>
        <translation>%1 must be between %2 and %3</translation>
    </message>
    <message>
        <source>忽略的相册标题：</source>
        <translation>Album titles to ignore:</translation>
    </message>
    <message>
        <source>Contact Us|Purchase Notice</source>
        <translation>Contact Us|Purchase Notice</translation>
    </message>
    <message>
        <source>用“|”分隔；标题含有其中任一词的相册不算新相册，“只选新相册”和关注的下载都不选它</source>
        <translation>Separated by &quot;|&quot;; an album whose title holds one of the words is never new: &quot;Select new albums&quot; and the downloads of followed addresses leave it out</translation>
    </message>
    <message>
        <source>限速：</source>
        <translation>Rate limit:</translation>
    </message>
    <message>
        <source>0（不限），如 200k、1M</source>
        <translation>0 (none), e.g. 200k, 1M</translation>
    </message>
    <message>
        <source>整个任务每秒最多接收的字节数，所有下载线程合计；可带 k、M 或 G</source>
        <translation>The most bytes a second a whole job receives, all download threads together; k, M or G may follow</translation>
    </message>
    <message>
        <source>限速须为每秒字节数，可带 k、M 或 G（如 200k、1M），0 为不限</source>
        <translation>The rate limit must be bytes a second, with k, M or G if you like (such as 200k, 1M); 0 is no limit</translation>
    </message>
    <message>
        <source>并发流上限(HTTP/2)：</source>
        <translation>Stream ceiling (HTTP/2):</translation>
    </message>
    <message>
        <source>网站支持 HTTP/2 时，对同一网站同时进行的传输最多可增加到的数目；自动为 64。网站限流时会自动减少</source>
        <translation>When a site speaks HTTP/2, the most transfers to it at once the job may grow to; auto is 64. Fewer are used while the site throttles</translation>
    </message>
    <message>
        <source>并发流上限</source>
        <translation>Stream ceiling</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
</context>
<context>
    <name>FileNameSettingsDialog</name>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>前缀</source>
        <translation>Prefix</translation>
    </message>
    <message>
        <source>后缀</source>
        <translation>Suffix</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>网址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>替换为</source>
        <translation>Replace with</translation>
    </message>
    <message>
        <source>相册路径(相册名)</source>
        <translation>Album folder (album name)</translation>
    </message>
    <message>
        <source>相册名</source>
        <translation>Album name</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#escapes&quot;&gt;前后缀说明&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#escapes&quot;&gt;Prefix/suffix help&lt;/a&gt;</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>春季新款</source>
        <translation>Spring collection</translation>
    </message>
    <message>
        <source>白色外套</source>
        <translation>White coat</translation>
    </message>
    <message>
        <source>示例：</source>
        <translation>Example: </translation>
    </message>
    <message>
        <source>设置前后缀，可以在图片本来的文件名前后加上指定的字符
如：图片本来的文件名为：vrk42.jpg，如果前缀为空，后缀为_com
则最后图片名将变为vrk42_com.jpg
如果前缀为www_，后缀为_com
则最后图片名将变为www_vrk42_com.jpg
相册名那里前后缀一样
同时，支持转义字符，当前后缀中含有转义字符时，程序会将转义字符转换为转义字符所表示的字符串
转义字符如下（问号为英文的问号，相册名的转义字符只支持?1,?3,?9）：
?1:相册名称
?2:图片在相册中的序号
?3:相册在列表中的序号(格式为：1,2,3...)
?6:选中的相册数
?7:总共的相册数(选中的+未选中的)
?9:相册在列表中的序号(格式为：0001,0002,0003...)</source>
        <translation>A prefix and a suffix add the given characters before and after the picture&apos;s own file name.
For example, the picture&apos;s own file name is vrk42.jpg; with no prefix and the suffix _com
the picture is named vrk42_com.jpg.
With the prefix www_ and the suffix _com
it is named www_vrk42_com.jpg.
The album name&apos;s prefix and suffix work the same way.
Prefixes and suffixes may hold escapes, which the program replaces with the text they stand for.
The escapes (an ASCII question mark; album names know only ?1, ?3 and ?9):
?1: the album&apos;s name
?2: the picture&apos;s number in the album
?3: the album&apos;s number in the list (as 1, 2, 3...)
?6: the number of albums selected
?7: the number of albums in all (selected and not selected)
?9: the album&apos;s number in the list (as 0001, 0002, 0003...)</translation>
    </message>
    <message>
        <source>文件名中不能用的字符已去掉：%1</source>
        <translation>Characters a file name cannot hold were left out: %1</translation>
    </message>
    <message>
        <source>每项最多%1个字符</source>
        <translation>At most %1 characters each</translation>
    </message>
    <message>
        <source>，已达上限</source>
        <translation>, limit reached</translation>
    </message>
</context>
<context>
    <name>FindDialog</name>
    <message>
        <source>相册搜索</source>
        <translation>Find albums</translation>
    </message>
    <message>
        <source>×</source>
        <translation>×</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>关键字：</source>
        <translation>Keyword:</translation>
    </message>
    <message>
        <source>区分大小写</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>全字匹配</source>
        <translation>Exact match</translation>
    </message>
    <message>
        <source>上一个</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一个</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>筛选</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>相册筛选</source>
        <translation>Filter albums</translation>
    </message>
    <message>
        <source>关键字不能为空</source>
        <translation>The keyword cannot be empty</translation>
    </message>
</context>
<context>
    <name>FixedText</name>
    <message>
        <source>TopNotice</source>
        <translation>Paste a member&apos;s album address and press &quot;Get albums&quot;; select albums, then press &quot;Download&quot;.</translation>
    </message>
    <message>
        <source>SplashText</source>
        <translation>Norvale downloads Yupoo albums in batches, starting...</translation>
    </message>
    <message>
        <source>AboutLine</source>
        <translation>Norvale: downloads Yupoo albums in batches, whole albums, saved byte for byte.</translation>
    </message>
    <message>
        <source>BadAddress</source>
        <translation>Enter a valid address starting with http://, for example a member&apos;s album list address</translation>
    </message>
    <message>
        <source>NoAlbumSelected</source>
        <translation>Select the albums to download in the list first</translation>
    </message>
    <message>
        <source>版本号：</source>
        <translation>Version: </translation>
    </message>
</context>
<context>
    <name>FollowCommands</name>
    <message>
        <source>请先设置保存路径</source>
        <translation>Please set the save folder first</translation>
    </message>
    <message>
        <source>关注列表无法写入：%1</source>
        <translation>The follow list could not be written: %1</translation>
    </message>
    <message>
        <source>已经关注了这个地址：%1</source>
        <translation>This address is followed already: %1</translation>
    </message>
    <message>
        <source>已关注：%1，保存到 %2</source>
        <translation>Following %1, saving to %2</translation>
    </message>
    <message>
        <source>正在停止…</source>
        <translation>Stopping…</translation>
    </message>
    <message>
        <source>关注列表无法读取：%1</source>
        <translation>The follow list cannot be read: %1</translation>
    </message>
    <message>
        <source>正在检查关注的地址：0/%1</source>
        <translation>Checking the followed addresses: 0/%1</translation>
    </message>
    <message>
        <source>正在检查关注的地址：0/%1，随后下载新相册</source>
        <translation>Checking the followed addresses: 0/%1, then downloading the new albums</translation>
    </message>
    <message>
        <source>正在检查关注的地址：%1/%2</source>
        <translation>Checking the followed addresses: %1/%2</translation>
    </message>
    <message>
        <source>正在下载 %1 的新相册：%2/%3 张图片</source>
        <translation>Downloading the new albums of %1: %2/%3 pictures</translation>
    </message>
    <message>
        <source>关注的检查已停止</source>
        <translation>The check of the followed addresses was stopped</translation>
    </message>
    <message numerus="yes">
        <source>检查完成：共%n个新相册</source>
        <translation>
            <numerusform>Check done: %n new album</numerusform>
            <numerusform>Check done: %n new albums</numerusform>
        </translation>
    </message>
    <message>
        <source>检查完成：没有新相册</source>
        <translation>Check done: no new albums</translation>
    </message>
    <message numerus="yes">
        <source>关注的地址有%n个新相册</source>
        <translation>
            <numerusform>The followed addresses have %n new album</numerusform>
            <numerusform>The followed addresses have %n new albums</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>关注的地址下载了%n个新相册</source>
        <translation>
            <numerusform>%n new album of the followed addresses downloaded</numerusform>
            <numerusform>%n new albums of the followed addresses downloaded</numerusform>
        </translation>
    </message>
    <message>
        <source>下载现有的%1个相册</source>
        <translation>Download the %1 albums there now</translation>
    </message>
    <message>
        <source>下载现有的相册</source>
        <translation>Download the albums there now</translation>
    </message>
    <message>
        <source>只下载以后的新相册</source>
        <translation>Download only albums added from now on</translation>
    </message>
    <message>
        <source>关注 %1：%2，还是%3？</source>
        <translation>Follow %1: %2, or %3?</translation>
    </message>
    <message>
        <source>已关注：%1，保存到 %2；只下载以后的新相册</source>
        <translation>Following %1, saving to %2; only albums added from now on are downloaded</translation>
    </message>
    <message>
        <source>将从%1个关注的地址下载%2个新相册，开始下载吗？</source>
        <translation>%2 new albums of %1 followed addresses would be downloaded. Start the download?</translation>
    </message>
    <message>
        <source>下载完成：下载了%1个新相册</source>
        <translation>Download finished: %1 new albums downloaded</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
</context>
<context>
    <name>FollowDialog</name>
    <message>
        <source>管理关注</source>
        <translation>Followed addresses</translation>
    </message>
    <message>
        <source>关注的地址</source>
        <translation>Followed addresses</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>保存到</source>
        <translation>Save to</translation>
    </message>
    <message>
        <source>相册</source>
        <translation>Albums</translation>
    </message>
    <message>
        <source>已下载</source>
        <translation>Downloaded</translation>
    </message>
    <message>
        <source>新相册</source>
        <translation>New</translation>
    </message>
    <message>
        <source>不再列出</source>
        <translation>No longer listed</translation>
    </message>
    <message>
        <source>上次检查</source>
        <translation>Last checked</translation>
    </message>
    <message>
        <source>问题</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>在主窗口获取这个地址的相册列表，并选中新相册</source>
        <translation>Lists this address in the main window and selects its new albums</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>检查全部更新</source>
        <translation>Check all for updates</translation>
    </message>
    <message>
        <source>下载全部新相册</source>
        <translation>Download all new albums</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>从未检查</source>
        <translation>never</translation>
    </message>
    <message>
        <source>不再关注 %1？
已下载的文件不会删除。</source>
        <translation>Stop following %1?
Files downloaded stay where they are.</translation>
    </message>
    <message>
        <source>还没有关注的地址：在主窗口输入店铺地址后，选“关注”→“关注当前地址”。</source>
        <translation>Nothing is followed yet: enter a store&apos;s address in the main window, then choose &quot;Follow&quot; → &quot;Follow this address&quot;.</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message numerus="yes">
        <source>%n个加密相册（没有密码）</source>
        <translation>
            <numerusform>%n protected album (no password)</numerusform>
            <numerusform>%n protected albums (no password)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n个相册已被网站删除</source>
        <translation>
            <numerusform>%n album removed by the site</numerusform>
            <numerusform>%n albums removed by the site</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n个相册在关注时已有</source>
        <translation>
            <numerusform>%n album there when followed</numerusform>
            <numerusform>%n albums there when followed</numerusform>
        </translation>
    </message>
    <message>
        <source>不算新相册：</source>
        <translation>Not counted as new: </translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>失败的相册：</source>
        <translation>Failed albums:</translation>
    </message>
    <message>
        <source>不再列出的相册：</source>
        <translation>Albums no longer listed:</translation>
    </message>
</context>
<context>
    <name>FollowList</name>
    <message>
        <source>这是一个相册的网址：请关注店铺、分类或搜索的网址</source>
        <translation>this is one album&apos;s address: follow a store&apos;s, a category&apos;s or a search&apos;s address</translation>
    </message>
    <message>
        <source>关注列表里这个地址没有保存文件夹：%1</source>
        <translation>the follow list gives no save folder for %1</translation>
    </message>
    <message>
        <source>关注列表里这个地址的保存文件夹不是完整路径：%1</source>
        <translation>the follow list&apos;s save folder is not a full path: %1</translation>
    </message>
</context>
<context>
    <name>FollowSync</name>
    <message>
        <source>保存文件夹属于另一个店铺</source>
        <translation>the save folder belongs to another store</translation>
    </message>
    <message>
        <source>保存文件夹无法创建</source>
        <translation>the save folder cannot be made</translation>
    </message>
    <message numerus="yes">
        <source>%n个相册失败</source>
        <translation>
            <numerusform>%n album failed</numerusform>
            <numerusform>%n albums failed</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HttpFetch</name>
    <message>
        <source>网站繁忙，%1秒后重试......</source>
        <translation>The site is busy, retrying in %1 s......</translation>
    </message>
</context>
<context>
    <name>JobController</name>
    <message>
        <source>正在下载，确定退出？</source>
        <translation>A download is running. Quit anyway?</translation>
    </message>
    <message>
        <source>正在获取相册，确定退出？</source>
        <translation>Albums are being listed. Quit anyway?</translation>
    </message>
    <message>
        <source>正在检查文件，确定退出？</source>
        <translation>Files are being checked. Quit anyway?</translation>
    </message>
    <message>
        <source>请等当前任务结束后再打开</source>
        <translation>Please wait until the running job has ended</translation>
    </message>
    <message>
        <source>正在检查文件...</source>
        <translation>Checking the files...</translation>
    </message>
    <message>
        <source>这里还没有下载记录：%1</source>
        <translation>Nothing has been downloaded here yet: %1</translation>
    </message>
    <message>
        <source>正在获取相册列表，请稍等...</source>
        <translation>Listing albums, please wait...</translation>
    </message>
    <message numerus="yes">
        <source>%1 / %2：%n个文件缺少或损坏</source>
        <translation>
            <numerusform>%1 / %2: %n file missing or damaged</numerusform>
            <numerusform>%1 / %2: %n files missing or damaged</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>检查了%1个会员文件夹中的%n个文件，都完好</source>
        <translation>
            <numerusform>Checked %n file in %1 member folders: all whole</numerusform>
            <numerusform>Checked %n files in %1 member folders: all whole</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>……还有%n个相册</source>
        <translation>
            <numerusform>… and %n more album</numerusform>
            <numerusform>… and %n more albums</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>检查了%1个会员文件夹中的%n个文件：%2个相册的%3个文件缺少或损坏。这些相册不再算作已下载，勾选“只选新相册”再下载即可补回。</source>
        <translation>
            <numerusform>Checked %n file in %1 member folders: %3 files of %2 albums are missing or damaged. These albums no longer count as downloaded; tick &quot;Select new albums only&quot; and download to restore them.</numerusform>
            <numerusform>Checked %n files in %1 member folders: %3 files of %2 albums are missing or damaged. These albums no longer count as downloaded; tick &quot;Select new albums only&quot; and download to restore them.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ListJob</name>
    <message>
        <source>获取页面失败：</source>
        <translation>Could not read a page: </translation>
    </message>
    <message numerus="yes">
        <source>获取相册列表已终止，共%n个</source>
        <translation>
            <numerusform>Listing stopped, %n album</numerusform>
            <numerusform>Listing stopped, %n albums</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>获取相册列表完成，共%n个</source>
        <translation>
            <numerusform>Listing finished, %n album</numerusform>
            <numerusform>Listing finished, %n albums</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>获取相册列表未完成，共%n个</source>
        <translation>
            <numerusform>Listing incomplete, %n album</numerusform>
            <numerusform>Listing incomplete, %n albums</numerusform>
        </translation>
    </message>
    <message>
        <source>获取相册列表失败：</source>
        <translation>Listing failed: </translation>
    </message>
    <message>
        <source>获取第%1页失败：</source>
        <translation>Page %1 could not be read: </translation>
    </message>
    <message>
        <source>获取相册列表在第%1页后停止：</source>
        <translation>The album list stopped after page %1: </translation>
    </message>
</context>
<context>
    <name>ListTools</name>
    <message numerus="yes">
        <source>已选%n个</source>
        <translation>
            <numerusform>%n selected</numerusform>
            <numerusform>%n selected</numerusform>
        </translation>
    </message>
    <message>
        <source>相册列表</source>
        <translation>Album list</translation>
    </message>
    <message>
        <source>相册列表(显示%1个，共%2个)</source>
        <translation>Album list (showing %1 of %2)</translation>
    </message>
    <message numerus="yes">
        <source>相册列表(共%n个)</source>
        <translation>
            <numerusform>Album list (%n album)</numerusform>
            <numerusform>Album list (%n albums)</numerusform>
        </translation>
    </message>
    <message>
        <source>模式转换未完成，是否中断？</source>
        <translation>The layout change is not finished. Interrupt it?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>导出后，自行调整列宽(*.csv)</source>
        <translation>Adjust the column widths yourself after exporting (*.csv)</translation>
    </message>
    <message>
        <source>无法写入文件：</source>
        <translation>Cannot write the file: </translation>
    </message>
    <message>
        <source>(未完成)</source>
        <translation> (incomplete)</translation>
    </message>
    <message>
        <source>上次的列表（%1）</source>
        <translation>last listing (%1)</translation>
    </message>
</context>
<context>
    <name>ListingProblems</name>
    <message>
        <source>无法获取这个网址：网址须以 http:// 或 https:// 开头</source>
        <translation>Cannot list this address: it must start with http:// or https://</translation>
    </message>
    <message>
        <source>无法获取这个网址：%1 不是又拍的网址，Norvale只能获取又拍相册</source>
        <translation>Cannot list this address: %1 is not a Yupoo address, and Norvale lists only Yupoo albums</translation>
    </message>
    <message>
        <source>没有获取到相册：</source>
        <translation>No albums found: </translation>
    </message>
    <message>
        <source>这个用户或店铺里没有相册</source>
        <translation>this member or store has no albums</translation>
    </message>
    <message>
        <source>没有这个用户或店铺（网页不存在，404），请检查网址</source>
        <translation>there is no such member or store (page not found, 404); check the address</translation>
    </message>
    <message>
        <source>网站拒绝了访问（567），请过一会儿再试</source>
        <translation>the site refused access (567); try again later</translation>
    </message>
    <message>
        <source>无法连接到网站（连接被拒绝），请检查网络</source>
        <translation>cannot connect to the site (connection refused); check the network</translation>
    </message>
    <message>
        <source>找不到网站（域名无法解析），请检查网络和网址</source>
        <translation>cannot find the site (the host name does not resolve); check the network and the address</translation>
    </message>
    <message>
        <source>连接网站超时，请过一会儿再试</source>
        <translation>the site timed out; try again later</translation>
    </message>
</context>
<context>
    <name>LoginBrowserDialog</name>
    <message>
        <source>登录成功后手动关闭对话框</source>
        <translation>Close this window yourself after logging in</translation>
    </message>
    <message>
        <source>网址：</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>网页</source>
        <translation>Web page</translation>
    </message>
    <message>
        <source>只能打开以 http:// 或 https:// 开头的网址</source>
        <translation>Only addresses starting with http:// or https:// can be opened</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Norvale</source>
        <translation>Norvale</translation>
    </message>
    <message>
        <source>相册地址：</source>
        <translation>Album address:</translation>
    </message>
    <message>
        <source>网站</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>QQ相册类型</source>
        <translation>QQ album type</translation>
    </message>
    <message>
        <source>获取相册</source>
        <translation>Get albums</translation>
    </message>
    <message>
        <source>保存路径：</source>
        <translation>Save folder:</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>相册列表</source>
        <translation>Album list</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>只选新相册</source>
        <translation>Select new albums only</translation>
    </message>
    <message>
        <source>选中保存路径里尚未完整下载过的相册</source>
        <translation>Select the albums not yet fully downloaded to the save folder</translation>
    </message>
    <message>
        <source>预览图</source>
        <translation>Thumbnails</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#find&quot;&gt;查找&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#find&quot;&gt;Find&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#filter&quot;&gt;筛选&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#filter&quot;&gt;Filter&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#export&quot;&gt;导出&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#export&quot;&gt;Export&lt;/a&gt;</translation>
    </message>
    <message>
        <source>下载进度</source>
        <translation>Download progress</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#folder&quot;&gt;打开文件夹&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#folder&quot;&gt;Open folder&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#retry&quot;&gt;重试失败&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#retry&quot;&gt;Retry failed&lt;/a&gt;</translation>
    </message>
    <message>
        <source>服务</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#update&quot;&gt;程序有更新&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#update&quot;&gt;Update available&lt;/a&gt;</translation>
    </message>
    <message>
        <source>QQ空间/QQ群</source>
        <translation>Qzone/QQ Group</translation>
    </message>
    <message>
        <source>腾讯微博（登录时勾上下次自动登录）</source>
        <translation>Tencent Weibo (tick auto login when logging in)</translation>
    </message>
    <message>
        <source>百度</source>
        <translation>Baidu</translation>
    </message>
    <message>
        <source>网易</source>
        <translation>NetEase</translation>
    </message>
    <message>
        <source>人人</source>
        <translation>Renren</translation>
    </message>
    <message>
        <source>又拍（下载器没弹窗提示你登录，就不要在这里登录）</source>
        <translation>Yupoo (don&apos;t log in here unless the downloader asks you to)</translation>
    </message>
    <message>
        <source>美空</source>
        <translation>Moko</translation>
    </message>
    <message>
        <source>新浪微博（登录时勾上下次自动登录）</source>
        <translation>Sina Weibo (tick auto login when logging in)</translation>
    </message>
    <message>
        <source>淘宝（强烈建议用小号登录）</source>
        <translation>Taobao (a spare account is strongly advised)</translation>
    </message>
    <message>
        <source>56</source>
        <translation>56</translation>
    </message>
    <message>
        <source>虎扑</source>
        <translation>Hupu</translation>
    </message>
    <message>
        <source>自定义登录</source>
        <translation>Custom login</translation>
    </message>
    <message>
        <source>下载参数设置</source>
        <translation>Download settings</translation>
    </message>
    <message>
        <source>文件名设置</source>
        <translation>File name settings</translation>
    </message>
    <message>
        <source>只生成迅雷下载列表</source>
        <translation>Only create Thunder download list</translation>
    </message>
    <message>
        <source>生成图片原始名文件</source>
        <translation>Create original picture names file</translation>
    </message>
    <message>
        <source>修正图片顺序</source>
        <translation>Fix picture order</translation>
    </message>
    <message>
        <source>修正图片格式</source>
        <translation>Fix picture format</translation>
    </message>
    <message>
        <source>不下载以前下载过的图片</source>
        <translation>Skip pictures downloaded before</translation>
    </message>
    <message>
        <source>下载完成后打开保存路径</source>
        <translation>Open save folder when download finishes</translation>
    </message>
    <message>
        <source>只下载淘宝宝贝主图</source>
        <translation>Only download Taobao item main pictures</translation>
    </message>
    <message>
        <source>只下载宝贝描述里的图片</source>
        <translation>Only download pictures in item description</translation>
    </message>
    <message>
        <source>又拍相册下载大图（不勾选为下载原图，下载原图速度更慢）</source>
        <translation>Download large pictures from Yupoo albums (unticked: originals, which download slower)</translation>
    </message>
    <message>
        <source>导入下载文件并开始下载</source>
        <translation>Import download file and start download</translation>
    </message>
    <message>
        <source>导出下载文件</source>
        <translation>Export download file</translation>
    </message>
    <message>
        <source>导出迅雷下载列表</source>
        <translation>Export Thunder download list</translation>
    </message>
    <message>
        <source>文件处理</source>
        <translation>File processing</translation>
    </message>
    <message>
        <source>使用说明</source>
        <translation>User guide</translation>
    </message>
    <message>
        <source>软件咨询</source>
        <translation>Questions</translation>
    </message>
    <message>
        <source>问题反馈</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>版本信息</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>QQ空间相册</source>
        <translation>Qzone album</translation>
    </message>
    <message>
        <source>QQ群相册</source>
        <translation>QQ Group album</translation>
    </message>
    <message>
        <source>腾讯微博相册</source>
        <translation>Tencent Weibo album</translation>
    </message>
    <message>
        <source>终止获取</source>
        <translation>Stop listing</translation>
    </message>
    <message>
        <source>终止下载</source>
        <translation>Stop download</translation>
    </message>
    <message>
        <source>请选择文件保存目录：</source>
        <translation>Choose the folder to save to:</translation>
    </message>
    <message>
        <source>检查文件</source>
        <translation>Check files</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#clear-filter&quot;&gt;清除筛选&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#clear-filter&quot;&gt;Clear filter&lt;/a&gt;</translation>
    </message>
    <message>
        <source>无法打开文件夹：%1（没有找到文件管理器）</source>
        <translation>Cannot open the folder %1 (no file manager found)</translation>
    </message>
    <message>
        <source>无法打开网页：%1（没有找到浏览器）</source>
        <translation>Cannot open the page %1 (no browser found)</translation>
    </message>
    <message>
        <source>关注当前地址</source>
        <translation>Follow this address</translation>
    </message>
    <message>
        <source>管理关注…</source>
        <translation>Manage followed addresses…</translation>
    </message>
    <message>
        <source>检查全部更新</source>
        <translation>Check all for updates</translation>
    </message>
    <message>
        <source>下载全部新相册</source>
        <translation>Download all new albums</translation>
    </message>
    <message>
        <source>代理设置…</source>
        <translation>Proxy settings…</translation>
    </message>
    <message>
        <source>浏览…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#relist&quot;&gt;重新获取&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#relist&quot;&gt;List again&lt;/a&gt;</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>关注</source>
        <translation>Follow</translation>
    </message>
    <message>
        <source>导入/导出</source>
        <translation>Import/Export</translation>
    </message>
    <message>
        <source>辅助功能</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>正在获取相册列表；按“终止获取”或 Esc 键可以终止</source>
        <translation>Listing albums; press “Stop listing” or Esc to stop it</translation>
    </message>
</context>
<context>
    <name>MemberRecord</name>
    <message>
        <source>下载记录无法写入：%1（%2）</source>
        <translation>The download record cannot be written: %1 (%2)</translation>
    </message>
    <message>
        <source>下载记录无法读取，已改名为 %1 并新建了下载记录</source>
        <translation>The download record could not be read; it was renamed %1 and a new one was made</translation>
    </message>
    <message>
        <source>下载记录无法读取：%1</source>
        <translation>The record could not be read: %1</translation>
    </message>
    <message>
        <source>%1 的下载记录属于另一个会员（%2），没有改动</source>
        <translation>The download record of %1 belongs to another member (%2); it was left as it is</translation>
    </message>
</context>
<context>
    <name>Naming</name>
    <message numerus="yes">
        <source>已获取到%n张图片信息</source>
        <translation>
            <numerusform>Found %n picture</numerusform>
            <numerusform>Found %n pictures</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>Norvale</source>
        <translation>Norvale</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ProxyDialog</name>
    <message>
        <source>代理设置</source>
        <translation>Proxy settings</translation>
    </message>
    <message>
        <source>不单独设置（使用环境变量 http_proxy、https_proxy）</source>
        <translation>None of its own (the environment variables http_proxy, https_proxy)</translation>
    </message>
    <message>
        <source>使用代理</source>
        <translation>Use a proxy</translation>
    </message>
    <message>
        <source>类型：</source>
        <translation>Kind:</translation>
    </message>
    <message>
        <source>主机：</source>
        <translation>Host:</translation>
    </message>
    <message>
        <source>端口：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>用户名：</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>密码不会写入任何文件，只在本次运行中使用；需要长期保存时，请在环境变量 NORVALE_PROXY 中设置。</source>
        <translation>The password is never written to a file and is used for this run only; to keep it, set the environment variable NORVALE_PROXY.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>请填写代理的主机</source>
        <translation>Please fill in the proxy&apos;s host</translation>
    </message>
    <message>
        <source>参数错误</source>
        <translation>Invalid value</translation>
    </message>
</context>
<context>
    <name>RowMenu</name>
    <message>
        <source>打开相册页面</source>
        <translation>Open album page</translation>
    </message>
    <message>
        <source>打开文件夹</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>复制地址</source>
        <translation>Copy address</translation>
    </message>
    <message>
        <source>下载所选</source>
        <translation>Download selected</translation>
    </message>
</context>
<context>
    <name>SiteName</name>
    <message>
        <source>QQ空间</source>
        <translation>Qzone</translation>
    </message>
    <message>
        <source>百度</source>
        <translation>Baidu</translation>
    </message>
    <message>
        <source>网易</source>
        <translation>NetEase</translation>
    </message>
    <message>
        <source>人人</source>
        <translation>Renren</translation>
    </message>
    <message>
        <source>新浪</source>
        <translation>Sina</translation>
    </message>
    <message>
        <source>又拍</source>
        <translation>Yupoo</translation>
    </message>
    <message>
        <source>淘宝</source>
        <translation>Taobao</translation>
    </message>
    <message>
        <source>美空</source>
        <translation>Moko</translation>
    </message>
    <message>
        <source>宝宝树</source>
        <translation>Babytree</translation>
    </message>
    <message>
        <source>太平洋电脑</source>
        <translation>PConline</translation>
    </message>
    <message>
        <source>虎扑</source>
        <translation>Hupu</translation>
    </message>
    <message>
        <source>京东</source>
        <translation>JD</translation>
    </message>
    <message>
        <source>花瓣</source>
        <translation>Huaban</translation>
    </message>
</context>
<context>
    <name>StoreAlbumList</name>
    <message>
        <source>此主页已加密，请输入密码</source>
        <translation>This store is locked: enter its password</translation>
    </message>
    <message>
        <source>密码错误</source>
        <translation>Wrong password</translation>
    </message>
    <message>
        <source>此主页已加密</source>
        <translation>This store is locked</translation>
    </message>
    <message>
        <source>店铺暂停访问</source>
        <translation>The store is suspended</translation>
    </message>
</context>
<context>
    <name>StoreMarkup</name>
    <message>
        <source>相册已不存在</source>
        <translation>The album no longer exists</translation>
    </message>
</context>
<context>
    <name>TransferFailure</name>
    <message>
        <source>网站的证书不受信任（%1）：请检查网址，以及“代理设置…”中的代理是否可信</source>
        <translation>The site&apos;s certificate is not trusted (%1): check the address, and that the proxy in “Proxy settings…” is one you trust</translation>
    </message>
    <message>
        <source>无法连接代理服务器 %1：请在“代理设置…”中检查代理地址</source>
        <translation>Cannot connect to the proxy server %1: check its address in “Proxy settings…”</translation>
    </message>
    <message>
        <source>找不到代理服务器：请检查环境变量 http_proxy、https_proxy，或在“代理设置…”中设置代理</source>
        <translation>The proxy server cannot be found: check the environment variables http_proxy and https_proxy, or set a proxy in “Proxy settings…”</translation>
    </message>
    <message>
        <source>无法连接到网站 %1（连接被拒绝）：请检查网络</source>
        <translation>Cannot connect to the site %1 (connection refused): check the network</translation>
    </message>
    <message>
        <source>找不到网站 %1（域名无法解析）：请检查网络和网址</source>
        <translation>The site %1 cannot be found (its name does not resolve): check the network and the address</translation>
    </message>
    <message>
        <source>连接网站 %1 超时：请过一会儿再试</source>
        <translation>The site %1 did not answer in time: try again in a while</translation>
    </message>
    <message>
        <source>网站 %1 返回了错误（HTTP %2）</source>
        <translation>The site %1 answered with an error (HTTP %2)</translation>
    </message>
    <message>
        <source>网站 %1 拒绝了访问（HTTP 567）：请过一会儿再试</source>
        <translation>The site %1 refused the request (HTTP 567): try again in a while</translation>
    </message>
    <message>
        <source>网站 %1 送来的网页是空的：请过一会儿再试</source>
        <translation>The site %1 sent an empty page: try again in a while</translation>
    </message>
    <message>
        <source>网站 %1 送来的网页无法读取</source>
        <translation>The page the site %1 sent cannot be read</translation>
    </message>
</context>
<context>
    <name>TransferView</name>
    <message>
        <source>已跳过</source>
        <translation>skipped</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>done</translation>
    </message>
    <message>
        <source>失败 %1</source>
        <translation>failed %1</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>加密</source>
        <translation>locked</translation>
    </message>
    <message>
        <source>已终止</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>%1秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1分%2秒</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1小时%2分</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>等待</source>
        <translation>waiting</translation>
    </message>
    <message>
        <source>正在读取相册...</source>
        <translation>Reading albums...</translation>
    </message>
    <message>
        <source>下载中 %1/%2</source>
        <translation>downloading %1/%2</translation>
    </message>
    <message>
        <source>%1/%2张</source>
        <translation>%1/%2 pictures</translation>
    </message>
    <message>
        <source>下载中</source>
        <translation>downloading</translation>
    </message>
    <message numerus="yes">
        <source>，%n张失败</source>
        <translation>
            <numerusform>, %n failed</numerusform>
            <numerusform>, %n failed</numerusform>
        </translation>
    </message>
    <message>
        <source>剩余%1</source>
        <translation>%1 left</translation>
    </message>
    <message>
        <source>下载已终止：完成%1，%2，%3 MB，用时%4</source>
        <translation>Download stopped: %1 done, %2, %3 MB in %4</translation>
    </message>
    <message>
        <source>下载完毕：%1，%2，%3 MB，用时%4</source>
        <translation>Download finished: %1, %2, %3 MB in %4</translation>
    </message>
    <message numerus="yes">
        <source>%n个相册</source>
        <translation>
            <numerusform>%n album</numerusform>
            <numerusform>%n albums</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n张图片</source>
        <translation>
            <numerusform>%n picture</numerusform>
            <numerusform>%n pictures</numerusform>
        </translation>
    </message>
    <message>
        <source>等待回答</source>
        <translation>Awaiting answer</translation>
    </message>
    <message>
        <source>未开始</source>
        <translation>Not started</translation>
    </message>
    <message numerus="yes">
        <source>%n个文件缺少或损坏</source>
        <translation>
            <numerusform>%n file missing or damaged</numerusform>
            <numerusform>%n files missing or damaged</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>，跳过%n个加密相册</source>
        <translation>
            <numerusform>, %n protected album skipped</numerusform>
            <numerusform>, %n protected albums skipped</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TransportProblems</name>
    <message>
        <source>证书文件 %1 无法使用：%2。只信任系统的证书。</source>
        <translation>The certificate file %1 cannot be used: %2. Only the system&apos;s certificates are trusted.</translation>
    </message>
    <message>
        <source>NORVALE_PROXY 不是可用的代理地址：%1。未使用代理。</source>
        <translation>NORVALE_PROXY is no proxy address: %1. No proxy is used.</translation>
    </message>
    <message>
        <source>代理设置不是可用的代理地址：%1。未使用代理，请在“代理设置…”中修改。</source>
        <translation>The proxy setting is no proxy address: %1. No proxy is used; change it in &quot;Proxy settings…&quot;.</translation>
    </message>
    <message>
        <source>限速设置“%1”不是有效的速率，下载不限速。请在下载设置中修改。</source>
        <translation>The rate limit setting &quot;%1&quot; is not a rate; downloads are not limited. Change it in the download settings.</translation>
    </message>
    <message>
        <source>无法读取 Cookie 文件：%1</source>
        <translation>Cannot read the cookie file: %1</translation>
    </message>
    <message>
        <source>文件里没有 PEM 格式的证书</source>
        <translation>it holds no certificate in PEM form</translation>
    </message>
    <message>
        <source>其中有无法读取的证书</source>
        <translation>a certificate in it cannot be read</translation>
    </message>
    <message>
        <source>无法读取这个文件</source>
        <translation>the file cannot be read</translation>
    </message>
    <message>
        <source>代理地址不能带路径</source>
        <translation>a proxy address has no path</translation>
    </message>
    <message>
        <source>并发流设置“%1”无效，使用自动。请在下载设置中修改。</source>
        <translation>The stream ceiling setting &quot;%1&quot; is not valid; auto is used. Change it in the download settings.</translation>
    </message>
    <message>
        <source>代理地址须为 http://、https://、socks5:// 或 socks5h:// 加主机[:端口]</source>
        <translation>a proxy address is http://, https://, socks5:// or socks5h:// with HOST[:PORT]</translation>
    </message>
</context>
<context>
    <name>UsageNotes</name>
    <message>
        <source>usage.html</source>
        <translation>usage-en.html</translation>
    </message>
</context>
<context>
    <name>WindowJobEvents</name>
    <message>
        <source>已获取%1个相册，第%2/%3页</source>
        <translation>%1 albums so far, page %2/%3</translation>
    </message>
    <message>
        <source>已获取%1个相册，第%2页</source>
        <translation>%1 albums so far, page %2</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Norvale：批量下载整个相册，每个相册一个文件夹。</source>
        <translation>Norvale: downloads whole albums in batches, one folder per album.</translation>
    </message>
    <message>
        <source>数据文件夹（设置、Cookie）。默认为 NORVALE_DATA_DIR，否则为 $XDG_DATA_HOME/Norvale（~/.local/share/Norvale）；不存在时创建，只有本用户可读写（0700）。</source>
        <translation>Data folder (settings, cookies). Default: NORVALE_DATA_DIR, else $XDG_DATA_HOME/Norvale (~/.local/share/Norvale); made when missing, readable and writable by this user only (0700).</translation>
    </message>
    <message>
        <source>从桌面菜单启动：首个保存文件夹为文档文件夹下的 Norvale/。</source>
        <translation>Started from the desktop menu: the first save folder is Norvale/ in the documents folder.</translation>
    </message>
    <message>
        <source>填入相册地址框的会员或店铺地址。</source>
        <translation>The member&apos;s or store&apos;s address to put in the album address box.</translation>
    </message>
</context>
</TS>
