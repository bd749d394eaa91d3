/*
 * Resolves the program name first and starts a detached process only when that gave a file.
 */
#include "platform/launch.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString FindProgram(const QString &program)
{
    if (program.isEmpty())
        return QString();
    if (!program.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(program);
    return QFileInfo(program).isFile() ? program : QString();
}

bool StartProgram(const QString &program, const QStringList &arguments)
{
    const QString file = FindProgram(program);
    if (file.isEmpty())
        return false;
    QProcess process;
    process.setProgram(file);
    process.setArguments(arguments);
    // The child reads end of file at once and does not compete for this program's standard input.
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}
