/*
 * Fills the about box once, in its constructor; setupUi must run first because it creates the
 * widgets.
 */
#include "ui/AboutDialog.h"

#include "text/FixedTexts.h"
#include "ui_AboutDialog.h"

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::AboutDialog>()) {
    m_ui->setupUi(this);
    m_ui->versionLine->setText(ShownVersionLine());
    m_ui->aboutLine->setText(FixedTextOf(FixedText::AboutLine));
    m_ui->iconLabel->setPixmap(windowIcon().pixmap(48, 48));
    connect(m_ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here because unique_ptr needs the complete Ui type to delete it.
AboutDialog::~AboutDialog() = default;
