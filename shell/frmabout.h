#pragma once
// The splash: the logo and the version, without caption, centred and on top,
// for three seconds after it is loaded.
#include <QLabel>
#include <QWidget>

class VelkTimer;

class frmAbout : public QWidget {
    Q_OBJECT
public:
    // The single instance; the first use loads it (Form_Load).
    static frmAbout *instance();
    static bool isLoaded();

    QLabel *imgLogo;
    QLabel *lblVersion;
    QLabel *lblRefresh;   // invisible trigger: a caption assigned runs lblRefresh_Change
    VelkTimer *Timer2;    // 3000 ms, enabled from the load

    // Assigns the trigger's caption and runs its change handler.
    void setRefreshCaption(const QString &caption);

    void Form_Load();
    void lblRefresh_Change();
    void Timer2_Timer();
    // Unloads the splash; the next use creates a fresh one.
    void Form_Unload();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmAbout();
};
