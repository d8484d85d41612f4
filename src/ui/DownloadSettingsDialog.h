// The download parameters: threads, time-out, picture size limits, the streams ceiling, and two of the
// options.
#pragma once

#include "settings/DownloadOptions.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <cstdint>
#include <memory>

class QSpinBox;
namespace Ui {
class DownloadSettingsDialog;
}

class DownloadSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // The limits are changed only when the dialog ends with OK.
    DownloadSettingsDialog(DownloadLimits& limits, QWidget* parent = nullptr);
    ~DownloadSettingsDialog() override;
    // The two options the dialog shows: "已下载的图片不再下载" (DownloadOption::RefetchExisting off) and
    // "下载视频" (DownloadOption::Videos).
    void setOptions(DownloadOptionBits options);
    DownloadOptionBits options() const;
    // The setting "skip-titles": "|"-separated words of notice albums' titles.
    void setSkipTitles(const QString& words);
    QString skipTitles() const;
    // The setting "limit-rate" as curl writes a rate; OK refuses a text that is none.
    void setLimitRate(const QString& rate);
    QString limitRate() const;
    // The setting "streams": "auto" or 1 to 64 (the box shows auto as its lowest value).
    void setStreams(const QString& streams);
    QString streams() const;

private:
    void onOk();

    std::unique_ptr<Ui::DownloadSettingsDialog> m_ui;
    DownloadLimits& m_limits;
    // Says at once when a field holds a number outside its range.
    void showRangeHint();
    struct Field {
        QSpinBox* spin;
        QString name; // as its label names it, for the message
        int minimum, maximum;
        bool inRange() const;
        QString rangeText() const;
    };
    QList<Field> m_fields;
    QHash<QSpinBox*, bool> m_typedWrong; // the text typed last was outside the range
};
