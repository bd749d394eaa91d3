#pragma once
// The main window as loaded (without the tutorial prompt) in a fresh
// program directory, with helpers that write small real frame files.
#include "editor/frmmain.h"
#include "gifmaker.h"
#include "project/model.h"
#include "shell/globals.h"
#include "support/testenv.h"

#include <QFile>
#include <memory>

struct MainWindowFixture {
    ProgramDirFixture program;
    MessageRecorder messages;
    std::unique_ptr<frmMain> w;

    MainWindowFixture()
    {
        QFile ini(IniFile);
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[General]\r\nINI_GEN_TUTORIAL=Yes\r\n");
        ini.close();
        w = std::make_unique<frmMain>();
        w->EndProgram = [] {};
        w->Form_Load();
        ProjectDirty = false;
    }

    // A GIF (name ending ".gif") or JPEG picture file; "" when it could not be written.
    QString picture(const QString &name, int width, int height, QColor colour) const
    {
        const QString path = program.file(name);
        const QImage img = TestPicture(width, height, colour);
        const bool ok = name.endsWith(QLatin1String(".gif")) ? WriteGifFile(img, path)
                                                             : img.save(path, "JPEG");
        return ok ? path : QString();
    }
};
