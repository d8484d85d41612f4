// The naming rules: prefix, suffix, name mode, replacement lists, folder prefix, suffix and mode.
#pragma once

#include "settings/DownloadOptions.h"

#include <QDialog>

#include <memory>

namespace Ui {
class FileNameSettingsDialog;
}

class FileNameSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // The rules are changed only when the dialog ends with OK.
    FileNameSettingsDialog(NamingRules& rules, QWidget* parent = nullptr);
    ~FileNameSettingsDialog() override;

    static QString EscapesHelpText();
    // The folder and file name the options give a made-up picture, as the dialog shows it while typing.
    QString exampleText() const;

private:
    void onOk();
    void showExample();

    std::unique_ptr<Ui::FileNameSettingsDialog> m_ui;
    NamingRules& m_rules;
};
