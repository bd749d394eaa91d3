#pragma once
// The compile dialog "Velk Animator - Compile": compile the project to HTML
// text, or export the current sequence as an animated GIF89a file. Its answer
// bCompile outlives the window, so the make-code command reads it after the
// modal show returns.
#include <QDialog>

class QLabel;
class QPushButton;

class frmCompile : public QDialog {
    Q_OBJECT
public:
    explicit frmCompile(QWidget *parent = nullptr);

    // True once the user chose "Compile To HTML Text"; False from each load.
    bool bCompile = false;

    QLabel *Label1;
    QPushButton *cmdExport;
    QPushButton *vabtn1;

    // The one instance; it is kept after the window closes.
    static frmCompile *instance();

    void Form_Load();
    void vabtn1_Click();
    void cmdExport_Click();
    void vabtn1_KeyDown(int keyCode, int shift);
    void cmdExport_KeyDown(int keyCode, int shift);
    void Form_Unload();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ShowButtonHelp(int context);
    static frmCompile *self;
};

// Loads the compile dialog anew, shows it modally and returns its bCompile.
bool ShowCompileDialog();
