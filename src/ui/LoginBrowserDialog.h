// The login browser: an address row and a real web view. The user logs in or types an album's password on the
// site; the cookies the browser gets are the program's cookies from then on.
#pragma once

#include <QDialog>

#include <memory>

class QWebEngineProfile;
class QWebEngineView;
namespace Ui {
class LoginBrowserDialog;
}

class LoginBrowserDialog : public QDialog {
    Q_OBJECT
public:
    // With a start address the page loads at once; without one the clipboard text goes into the box.
    LoginBrowserDialog(QWebEngineProfile* profile, const QString& startAddress, QWidget* parent = nullptr);
    ~LoginBrowserDialog() override;

    QWebEngineView* view() const { return m_view; }
    // "打开": the box's text as it stands, if it is an http or https address.
    void openTyped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::LoginBrowserDialog> m_ui;
    QWebEngineView* m_view;
};
