// The small dialog a job's password question opens: the prompt, a password field, why the last answer was
// not taken, OK and Cancel. OK stays off while the field is empty.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class PasswordDialog;
}

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    PasswordDialog(const QString& prompt, const QString& error, QWidget* parent = nullptr);
    ~PasswordDialog() override;

    QString password() const;

    // Shows the dialog modal to parent; true with the password for OK, false for Cancel or Escape.
    static bool Ask(QWidget* parent, const QString& prompt, const QString& error, QString& password);

private:
    std::unique_ptr<Ui::PasswordDialog> m_ui;
};
