// The download parameters of one site: threads, time-out, picture size limits.
#pragma once

#include <QDialog>
#include <QHash>
#include <QList>

#include <cstdint>
#include <memory>

class QSpinBox;
struct ST_DOWNSET;
namespace Ui {
class DownloadSettingsDialog;
}

class DownloadSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // The slot is changed only when the dialog ends with OK.
    DownloadSettingsDialog(ST_DOWNSET& slot, QWidget* parent = nullptr);
    ~DownloadSettingsDialog() override;
    // The two options of the site's option bits that the dialog shows: SSF_REFETCH_EXISTING and SSF_VIDEOS.
    void setOptionFlags(uint16_t flags);
    uint16_t optionFlags() const;

private:
    void onOk();

    std::unique_ptr<Ui::DownloadSettingsDialog> m_ui;
    ST_DOWNSET& m_slot;
    struct Field {
        QSpinBox* spin;
        QString name; // as its label names it, for the message
    };
    QList<Field> m_fields;
    QHash<QSpinBox*, bool> m_typedWrong; // the text typed last was outside the range
};
