/*
 * Edits the rules for naming picture files and album folders, and shows their effect on a made-up
 * picture. The constructor fills the fields from the caller's rules, and from then on each change
 * of a text or radio button runs showExample, which takes its line from exampleText. The rules are
 * written in onOk alone, so Cancel leaves them untouched; the caller's struct must outlive the
 * dialog.
 */
#include "ui/FileNameSettingsDialog.h"

#include "base/Utf16.h"
#include "text/CleanFileName.h"
#include "text/TextScan.h"
#include "ui/MessageBox.h"
#include "ui_FileNameSettingsDialog.h"

#include <QHash>
#include <QStringList>

FileNameSettingsDialog::FileNameSettingsDialog(NamingRules& rules, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::FileNameSettingsDialog>()), m_rules(rules) {
    m_ui->setupUi(this);
    m_ui->prefixEdit->setText(rules.prefix);
    m_ui->suffixEdit->setText(rules.suffix);
    m_ui->findEdit->setText(rules.find);
    m_ui->replaceEdit->setText(rules.replace);
    m_ui->folderPrefixEdit->setText(rules.folderPrefix);
    m_ui->folderSuffixEdit->setText(rules.folderSuffix);
    QRadioButton* const nameModes[] = {m_ui->nameByDescriptionRadio, m_ui->nameByNumberRadio,
                                       m_ui->nameByAddressRadio};
    const auto mode = static_cast<uint8_t>(rules.nameMode);
    // The array's order has to match the values of NameMode. A stored value of 3 or more checks no
    // button here instead of reading past the array.
    if (mode < 3) nameModes[mode]->setChecked(true);
    (rules.albumFolders ? m_ui->folderByAlbumRadio : m_ui->folderNoneRadio)->setChecked(true);
    connect(m_ui->okButton, &QPushButton::clicked, this, &FileNameSettingsDialog::onOk);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* edit : {m_ui->prefixEdit, m_ui->suffixEdit, m_ui->findEdit, m_ui->replaceEdit,
                            m_ui->folderPrefixEdit, m_ui->folderSuffixEdit})
        connect(edit, &QLineEdit::textChanged, this, &FileNameSettingsDialog::showExample);
    for (QRadioButton* radio : {m_ui->nameByDescriptionRadio, m_ui->nameByNumberRadio,
                                m_ui->nameByAddressRadio, m_ui->folderByAlbumRadio, m_ui->folderNoneRadio})
        connect(radio, &QRadioButton::toggled, this, &FileNameSettingsDialog::showExample);
    // The fields were filled before their signals were connected, so the first example has to be
    // asked for.
    showExample();
    connect(m_ui->escapesLink, &QLabel::linkActivated, this,
            [this] { MessageBox::Show(this, EscapesHelpText()); });
}

FileNameSettingsDialog::~FileNameSettingsDialog() = default;

QString FileNameSettingsDialog::EscapesHelpText() {
    // The escapes listed here are the ones exampleText replaces, so a change to either belongs in
    // both.
    return tr("设置前后缀，可以在图片本来的文件名前后加上指定的字符\n"
              "如：图片本来的文件名为：vrk42.jpg，如果前缀为空，后缀为_com\n"
              "则最后图片名将变为vrk42_com.jpg\n"
              "如果前缀为www_，后缀为_com\n"
              "则最后图片名将变为www_vrk42_com.jpg\n"
              "相册名那里前后缀一样\n"
              "同时，支持转义字符，当前后缀中含有转义字符时，程序会将转义字符转换为转义字符所表示的字符串\n"
              "转义字符如下（问号为英文的问号，相册名的转义字符只支持?1,?3,?9）：\n"
              "?1:相册名称\n"
              "?2:图片在相册中的序号\n"
              "?3:相册在列表中的序号(格式为：1,2,3...)\n"
              "?6:选中的相册数\n"
              "?7:总共的相册数(选中的+未选中的)\n"
              "?9:相册在列表中的序号(格式为：0001,0002,0003...)");
}

// Joins prefix, base and suffix, replaces the escapes, applies the find and replace lists, cleans
// the result and adds the extension last, so that neither the lists nor the cleaning touch ".jpg".
// Naming by number with the prefix "www_" and the suffix "_?7" gives "www_2_?7", then "www_2_12"
// and, with empty lists, "www_2_12.jpg".
QString FileNameSettingsDialog::exampleText() const {
    // A made-up album and picture: the 3rd album of 12 listed, 5 chosen; its 2nd picture.
    const QString album = tr("春季新款"), description = tr("白色外套"), address = QStringLiteral("vrk42.jpg");
    const auto escapes = [&](QString text, bool folder) {
        // Escapes are replaced before any cleaning, since a question mark is not allowed in a
        // Windows file name and could be taken out first.
        text.replace(QStringLiteral("?1"), album);
        text.replace(QStringLiteral("?3"), QStringLiteral("3"));
        text.replace(QStringLiteral("?9"), QStringLiteral("0003"));
        if (folder) return text; // album folders know only these three
        text.replace(QStringLiteral("?2"), QStringLiteral("2"));
        text.replace(QStringLiteral("?6"), QStringLiteral("5"));
        text.replace(QStringLiteral("?7"), QStringLiteral("12"));
        return text;
    };
    QString base = description;
    // With no name button chosen, the description stays the base.
    if (m_ui->nameByNumberRadio->isChecked()) base = QStringLiteral("2");
    if (m_ui->nameByAddressRadio->isChecked()) base = QStringLiteral("vrk42");
    QString name = escapes(m_ui->prefixEdit->text() + base + m_ui->suffixEdit->text(), false);
    // The lists work on the whole file name, prefix and suffix included, but not on the folder
    // name below.
    ReplaceByLists(name, m_ui->findEdit->text(), m_ui->replaceEdit->text());
    // Shared by the file and folder name, so a character taken out of both is listed once.
    QString dropped;
    // What cleaning takes out of a name, each character once, in the order typed.
    const auto clean = [&dropped](QString& text) {
        const QString before = text;
        CleanFileName(text, true);
        // Counts what is left after cleaning, then uses those counts up along the old text; a
        // character with none left was taken out. If "a: b " is cleaned to "a b", the colon and
        // the second space are found missing, while the first space is matched.
        QHash<QChar, int> left;
        for (QChar c : std::as_const(text))
            ++left[c];
        for (QChar c : before)
            if (left.value(c) > 0)
                --left[c];
            else if (!dropped.contains(c))
                dropped += c;
    };
    clean(name);
    name += address.mid(address.lastIndexOf(u'.'));
    QString folder;
    if (!m_ui->folderNoneRadio->isChecked()) {
        folder = escapes(m_ui->folderPrefixEdit->text() + album + m_ui->folderSuffixEdit->text(), true);
        clean(folder);
        // The separator is added after cleaning, because a slash cannot be part of a folder name.
        folder += u'/';
    }
    QString text = tr("示例：") + folder + name;
    dropped.remove(u' '); // spaces at the ends are trimmed, not worth a word
    if (!dropped.isEmpty()) {
        QStringList shown;
        for (QChar c : std::as_const(dropped))
            shown.append(QString(c));
        text += u'\n' + tr("文件名中不能用的字符已去掉：%1").arg(shown.join(u' '));
    }
    return text;
}

void FileNameSettingsDialog::showExample() {
    m_ui->exampleLine->setText(exampleText());
    // The length limit is stated, and said again when a field has reached it.
    bool full = false;
    // One full field is enough. The test uses each field's own maxLength while the line names
    // kTextChars, so the two have to agree.
    for (const QLineEdit* edit : {m_ui->prefixEdit, m_ui->suffixEdit, m_ui->findEdit, m_ui->replaceEdit,
                                  m_ui->folderPrefixEdit, m_ui->folderSuffixEdit})
        full = full || edit->text().size() >= edit->maxLength();
    const QString limit = tr("每项最多%1个字符").arg(NamingRules::kTextChars);
    m_ui->limitLine->setText(full ? limit + tr("，已达上限") : limit);
}

void FileNameSettingsDialog::onOk() {
    // A radio group with nothing chosen keeps the stored mode.
    if (m_ui->nameByDescriptionRadio->isChecked()) m_rules.nameMode = NameMode::Description;
    if (m_ui->nameByNumberRadio->isChecked()) m_rules.nameMode = NameMode::Number;
    if (m_ui->nameByAddressRadio->isChecked()) m_rules.nameMode = NameMode::Address;
    // The same test as in exampleText, so the stored rule and the example agree even when neither
    // folder button is chosen.
    m_rules.albumFolders = !m_ui->folderNoneRadio->isChecked();
    // Holds the stored texts to kTextChars UTF-16 units even where a field would let in more.
    const auto text = [](const QLineEdit* edit) { return edit->text().left(NamingRules::kTextChars); };
    m_rules.prefix = text(m_ui->prefixEdit);
    m_rules.suffix = text(m_ui->suffixEdit);
    m_rules.find = text(m_ui->findEdit);
    m_rules.replace = text(m_ui->replaceEdit);
    m_rules.folderPrefix = text(m_ui->folderPrefixEdit);
    m_rules.folderSuffix = text(m_ui->folderSuffixEdit);
    accept();
}
