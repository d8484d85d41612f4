// "代理设置…": the proxy of every request, the login browser's included. The address is kept without its
// password; the password lives for this run only.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class ProxyDialog;
}

class ProxyDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProxyDialog(QWidget* parent = nullptr);
    ~ProxyDialog() override;

    // The proxy as shown (empty: the environment's); a password in it fills the password box.
    void setAddress(const QString& url);
    // The proxy chosen, password included; empty for the environment's.
    QString address() const;
    // The same without the password: what may be written to a file.
    QString addressToKeep() const;

private:
    void onOk();
    QString composed(bool withPassword) const;
    void updateFields();
    std::unique_ptr<Ui::ProxyDialog> m_ui;
};
