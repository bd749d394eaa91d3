#pragma once
// Starting another program: the program and an argument list, never a shell,
// so blanks and shell characters in paths are safe.
#include <QString>
#include <QStringList>

// The program file to start: a name without a directory is looked up on
// PATH; a path is taken as it is. "" when no such program file exists.
QString FindProgram(const QString &program);
// Starts the program detached with the arguments. False when it could not
// be started (not found, not executable).
bool StartProgram(const QString &program, const QStringList &arguments);
