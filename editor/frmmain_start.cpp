// The main window at the start and the end of the program: what the
// start-up procedure (shell/startup.cpp) asks of it without seeing it.
#include "editor/frmmain.h"

#include "shell/globals.h"
#include "shell/startup.h"

#include <new>

void LoadMainWindow()
{
    auto *f = new frmMain;
    try {
        f->Form_Load();
    } catch (const std::bad_alloc &) {
        // No half-loaded main window stays on screen.
        delete f;
        MainForm = nullptr;
        throw;
    }
}

int MainWindowSessionEnd()
{
    if (frmMain *w = frmMain::existing())
        return w->Form_SessionEnd();
    return 0;
}
