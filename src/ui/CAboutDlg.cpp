/*
 * Shows a version text built in here and a line from FixedTexts; OK closes the box, and the
 * version can be had without opening it.
 */
#include "ui/CAboutDlg.h"

#include "core/FixedTexts.h"
#include "ui_CAboutDlg.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CAboutDlg>()) {
    m_ui->setupUi(this);
    m_ui->versionLine->setText(VersionText());
    m_ui->aboutLine->setText(FixedTextOf(FixedText::AboutLine));
    m_ui->iconLabel->setPixmap(windowIcon().pixmap(48, 48));
    connect(m_ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
}

CAboutDlg::~CAboutDlg() = default;

QString CAboutDlg::VersionText() {
    return QString::fromUtf16(u"版本号：14.09.25.01");
}
