#pragma once
// The URL dialog "Choose URL": picks the address followed when sequences
// collide, which becomes the text of the third entry of the main window's
// "On Collision" list. Modeless; created on first use, released when OK
// or Cancel unloads it.
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

class frmURL : public QWidget {
    Q_OBJECT
public:
    // The single instance, created on first use; existing() gives nullptr when none.
    static frmURL *instance();
    static frmURL *existing();

    QLabel *Label1;
    QComboBox *cmbURL;      // the address, with the URL history
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

    // Brings the dialog up modeless. A dialog that is already showing is
    // only brought to the front, so what the user typed there stays.
    void ShowDialog();
    // Runs each time the dialog is brought up: centres it on the main window,
    // prefills the address chosen earlier and loads the URL history afresh.
    void Form_Activate();
    void cmdOk_Click();
    void cmdCancel_Click();
    // Releases the instance.
    void Form_Unload();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit frmURL(QWidget *owner);
    ~frmURL() override;
    static frmURL *self;
};
