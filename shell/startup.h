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
