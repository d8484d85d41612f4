// The about box: the version and a line about Norvale.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class CAboutDlg;
}

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    static QString VersionText();

private:
    std::unique_ptr<Ui::CAboutDlg> m_ui;
};
