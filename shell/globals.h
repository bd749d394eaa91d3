#pragma once
// Program-wide values shared by every window and module.
#include <QString>

class QWidget;

inline const QString ProgramTitle = QStringLiteral("Velk Animator");
inline const QString ProgramVersion = QStringLiteral("Velk Animator v3.1");
inline const QString CrLf = QStringLiteral("\r\n");

// While on, procedures that consult it let a failure reach their caller;
// it is on only during start-up.
extern bool ErrorTrapSwitch;
// Full path of the settings file, fixed at start-up.
extern QString IniFile;
// Directory of the preview pages.
extern QString AppTempDir;
// "velk.hlp", or "velk3tut.hlp" while the tutorial prompt is open.
extern QString HelpFileName;
// Sets the application's help file (platform/help.h) to the program
// directory joined with HelpFileName, as every change of HelpFileName must.
void ApplyHelpFileName();
// The loaded main window; nullptr before its load and after its unload.
extern QWidget *MainForm;
// Set while code itself changes a list, so other change handlers return at once.
extern bool UpdatingList;

// The directory of the running executable (tests may point it elsewhere).
QString ProgramDir();
void SetProgramDir(const QString &dir);
// The program directory's "temp" subdirectory.
QString TempDir();
