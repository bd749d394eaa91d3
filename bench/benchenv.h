#pragma once
// A fresh program directory for a benchmark, whose settings file skips the
// tutorial prompt, as a user who ticked "Don't show" starts the program.
#include "shell/globals.h"

#include <QFile>
#include <QTemporaryDir>

inline void UseProgramDir(const QTemporaryDir &program)
{
    SetProgramDir(program.path());
    IniFile = program.filePath(QStringLiteral("velk.ini"));
    QFile ini(IniFile);
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n");
}
