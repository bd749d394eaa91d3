#pragma once
// The program's entry: sets up the application and runs Main.
#include <QString>
#include <functional>

int RunVelk(int argc, char *argv[]);

// Start-up: the program-wide values, the splash, then the main window.
void Main();
// True once Main has ended the program (out of memory while loading).
bool ProgramEndRequested();

// The settings file beside the program: programDir joined with the
// executable's file name in lower case, a trailing ".exe" removed, and ".ini".
QString SettingsFileFor(const QString &programDir, const QString &executablePath);

// Test hook: replaces the main window's creation and load ({} restores it).
void SetMainWindowLoader(std::function<void()> loader);

// --- Provided by the main window (editor/frmmain_start.cpp) ----------------
// The main window stands above every other part, so start-up reaches it
// only through these.

// Creates the main window and runs its load (it becomes MainForm). Out of
// memory, the half-loaded window is removed and the exception passed on.
void LoadMainWindow();
// Runs the main window's handling of the session's end and gives the exit
// code; 0 when there is no main window.
int MainWindowSessionEnd();
