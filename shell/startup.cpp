#include "shell/startup.h"

#include "platform/filewrite.h"
#include "platform/help.h"
#include "platform/messages.h"
#include "platform/sessionend.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/frmabout.h"
#include "shell/globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <new>
#include <optional>

namespace {
bool endRequested = false;
std::function<void()> mainWindowLoader;

void loadMainWindow()
{
    if (mainWindowLoader) {
        mainWindowLoader();
        return;
    }
    LoadMainWindow();
}

// The exit code once the session has ended (SIGTERM, SIGHUP).
std::optional<int> sessionEndCode;

// The session ends: the main window's close handling runs without a
// question, and every event loop, a modal one too, is left. From now on no
// message box or dialog waits for an answer.
void EndSession()
{
    if (sessionEndCode)
        return;  // a further signal while the first is handled
    sessionEndCode = 0;
    SetUnattended(true);
    sessionEndCode = MainWindowSessionEnd();
    QCoreApplication::exit(*sessionEndCode);
}

// A first run leaves the settings file and the temporary directory beside
// the program, even when nothing has been set yet.
void ensureProgramFiles()
{
    if (!QFileInfo::exists(IniFile))
        WriteFileReplacing(IniFile, QByteArray());
    QDir().mkpath(TempDir());
}
} // namespace

QString SettingsFileFor(const QString &programDir, const QString &executablePath)
{
    // Only a trailing ".exe" goes: "velk-3.1" keeps its own dots.
    QString name = QFileInfo(executablePath).fileName().toLower();
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    return JoinPath(programDir, name + QStringLiteral(".ini"));
}

void SetMainWindowLoader(std::function<void()> loader) { mainWindowLoader = std::move(loader); }

bool ProgramEndRequested() { return endRequested; }

void Main()
{
    endRequested = false;
    ErrorTrapSwitch = true;
    ApplyHelpFileName();
    IniFile = SettingsFileFor(ProgramDir(), QCoreApplication::applicationFilePath());
    // CrLf is a constant of the program.
    AppTempDir = ProgramDir();
    ensureProgramFiles();
    InstallHelpKey();
    frmAbout::instance()->setRefreshCaption(QStringLiteral("intro"));

    try {
        loadMainWindow();
    } catch (const std::bad_alloc &) {
        MsgBox(QStringLiteral("There is insufficient memory to run Velk! Please free some system resources and try "
                              "again."),
               Msg::OkOnly | Msg::Exclamation);
        endRequested = true;
        return;
    } catch (...) {
        // Any other failure of the load leaves Main quietly; the program goes
        // on with whatever the load had done.
    }
}

int RunVelk(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InstallSessionEndHandler([](int) { EndSession(); });
    Main();
    if (sessionEndCode)
        return *sessionEndCode;  // the session ended while the main window loaded
    if (ProgramEndRequested())
        return 1;
    return app.exec();
}
