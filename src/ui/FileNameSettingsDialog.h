// The naming options of one site: prefix, suffix, name mode, replacement lists, folder prefix, suffix and
// mode.
#pragma once

#include <QDialog>

#include <memory>

struct ST_SAVESET;
namespace Ui {
class FileNameSettingsDialog;
}

class FileNameSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // The slot is changed only when the dialog ends with OK.
    FileNameSettingsDialog(ST_SAVESET& slot, QWidget* parent = nullptr);
    ~FileNameSettingsDialog() override;

    static QString EscapesHelpText();
    // The folder and file name the options give a made-up picture, as the dialog shows it while typing.
    QString exampleText() const;

private:
    void onOk();
    void showExample();

    std::unique_ptr<Ui::FileNameSettingsDialog> m_ui;
    ST_SAVESET& m_slot;
};
