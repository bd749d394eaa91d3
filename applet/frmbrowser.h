#pragma once
// The browser chooser "Choose Browser": a list of recently used browser
// programs; its Preview button previews with the one chosen.
#include "shell/clicklabel.h"

#include <QDialog>
#include <QLabel>
#include <QList>
#include <QMap>

class QComboBox;
class QPushButton;

class frmBrowser : public QDialog {
    Q_OBJECT
public:
    explicit frmBrowser(QWidget *parent = nullptr);

    QLabel *Label1;
    QComboBox *cmbBrowser;
    QMap<int, ClickLabel *> imgBrowse;  // 0: browse for a program file
    QList<QPushButton *> cmdOptions;    // 0 Preview, 1 Cancel, 2 Help

    // Fills the list from the settings and commits its first entry.
    void Form_Load();
    void cmbBrowser_KeyPress(int &keyAscii);
    void cmbBrowser_LostFocus();
    void cmbBrowser_Click();
    void imgBrowse_Click(int index);
    void imgBrowse_MouseDown(int index);
    void imgBrowse_MouseUp(int index);
    void cmdOptions_Click(int index);
    void cmdOptions_KeyDown(int index, int keyCode, int shift);
    void Form_Unload();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Commits the box's text to the list of recent browsers.
    void Commit();
};

// Shows the browser chooser modally; it previews by itself and is released
// when it closes.
void ShowBrowserChooser();
