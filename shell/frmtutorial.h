#pragma once
// The tutorial prompt, opened modally by the main window's load.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// Whether the prompt is wanted for an "INI_GEN_TUTORIAL" value: only "yes"
// in any letter case suppresses it.
bool TutorialWanted(const QString &setting);
// The same for the value in the settings file.
bool ShouldShowTutorial();

class frmTutorial : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog (Form_Load): centred, with the tutorial help file current.
    explicit frmTutorial(QWidget *parent = nullptr);
    ~frmTutorial() override;

    QLabel *Label1;
    QPushButton *cmdTutorial;
    QPushButton *cmdClose;
    QCheckBox *chkTutorial;
    QLabel *Image1;

    void Form_Load();
    void cmdTutorial_Click();
    void cmdClose_Click();
    void chkTutorial_Click();
    // Runs on every way of closing: the ordinary help file again, hourglass on.
    void Form_QueryUnload();

    void done(int result) override;

private:
    bool unloaded_ = false;
};
