/*
 * The OK button follows the field's text through a signal, and Ask wraps construction, the
 * blocking exec and the copying out of the password in a single call.
 */
#include "ui/PasswordDialog.h"

#include "ui_PasswordDialog.h"

#include <QPushButton>

PasswordDialog::PasswordDialog(const QString& prompt, const QString& error, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::PasswordDialog>()) {
    m_ui->setupUi(this);
    m_ui->promptLabel->setText(prompt);
    m_ui->passwordEdit->setAccessibleName(prompt);
    m_ui->errorLabel->setText(error);
    m_ui->errorLabel->setAccessibleName(error);
    m_ui->errorLabel->setVisible(!error.isEmpty());
    // textChanged fires only on a change, so the state for the empty field is set by hand.
    m_ui->okButton->setEnabled(false);
    connect(m_ui->passwordEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_ui->okButton->setEnabled(!text.isEmpty()); });
    connect(m_ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->passwordEdit->setFocus();
}

// Defined here, where Ui::PasswordDialog is a complete type, because the unique_ptr has to delete
// it.
PasswordDialog::~PasswordDialog() = default;

QString PasswordDialog::password() const {
    return m_ui->passwordEdit->text();
}

bool PasswordDialog::Ask(QWidget* parent, const QString& prompt, const QString& error, QString& password) {
    PasswordDialog dialog(prompt, error, parent);
    // On false the caller's password is left untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.password().isEmpty()) return false;
    password = dialog.password();
    return true;
}
