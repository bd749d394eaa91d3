/*
 * Holds the program-wide values and builds the temp directory and help file paths from ProgramDir
 * at each call, so an override takes effect the next time they are asked for.
 */
#include "shell/globals.h"

#include "platform/help.h"
#include "shell/files.h"

#include <QCoreApplication>
#include <QDir>

bool ErrorTrapSwitch = false;
QString IniFile;
QString AppTempDir;
QString HelpFileName;
bool UpdatingList = false;
QWidget *MainForm = nullptr;

namespace {
QString programDirOverride;
}

QString ProgramDir()
{
    if (!programDirOverride.isEmpty())
        return programDirOverride;
    return QCoreApplication::applicationDirPath();
}

void SetProgramDir(const QString &dir)
{
    // An empty dir stays empty here, which brings back the executable's directory.
    programDirOverride = QDir::cleanPath(dir);
}

QString TempDir()
{
    const QString dir = ProgramDir();
    return dir.endsWith(QLatin1Char('/')) ? dir + QStringLiteral("temp") : dir + QStringLiteral("/temp");
}

void ApplyHelpFileName() { SetHelpFile(JoinPath(ProgramDir(), HelpFileName)); }
