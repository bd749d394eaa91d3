#pragma once
// The APPLET text of the animation applet and of the control-panel applet.
//
// The generators are plain functions of the main window's field values
// (MainFields), the sequences and a context that says what the text is for.
// MakeAnimationApplet() and MakeControlPanelApplet() take the fields from the
// source the main window hands over (editor/), the rest from the model and
// the settings.
#include "project/fields.h"
#include "project/model.h"

#include <QString>
#include <QVector>
#include <functional>

// Lists of the files an applet text uses; nothing shows them to the user.
// The main window sets the two image references; the make-code command
// empties every other field after use.
struct FileLists {
    QString Notice;           // which files must be where, and the frame files
    QString FoundSounds;      // sound files found (the make-code command)
    QString BackgroundFiles;  // background image boxes, one a line
    QString BackgroundURL;    // browser-preview reference of the background image
    QString SoundNames;       // file names of the project soundtrack, run together
    QString SupportFiles;     // end and startup images, one a line
    QString StartupURL;       // browser-preview reference of the startup image
};

extern FileLists AppletFiles;
// Set by a caller just before MakeAnimationApplet and cleared just after
// MakeControlPanelApplet; never both.
extern bool PreviewMode;
extern bool InWindowPreview;
extern QString HtmlText;

// What an applet text is for, and where its files are.
struct AppletContext {
    bool previewMode = false;      // browser preview: file URLs, code base a file URL
    bool inWindowPreview = false;  // in-window preview: bare names, copies in tempDir
    QString documentPath;          // saved project file; "" while never saved
    QString programDir;            // where the maker's applet files are
    QString tempDir;               // the program directory's "temp"
    bool absoluteReferences = false;  // "Always Use Absolute References"
};

// What the animation generator did besides its text.
struct AppletOutcome {
    QString width;              // the size worked out for an empty width box
    QString height;             // ... and for an empty height box
    bool missingFrames = false; // a sequence had no frame: the text is ""
};

// True when no feature of the complex animation applet is used.
bool UsesSimpleApplet(const MainFields &f, const QVector<Animation> &anims);
// The animation applet element. Copies files as its mode asks and adds to files.
QString MakeAnimationAppletText(const MainFields &f, const QVector<Animation> &anims,
                                const AppletContext &ctx, FileLists &files, AppletOutcome &outcome);
// The control-panel applet element; "" when no control is wanted.
QString MakeControlPanelAppletText(const MainFields &f, const QVector<Animation> &anims,
                                   const AppletContext &ctx);

// &, <, > and " as entities, so a value never breaks or adds markup.
QString HtmlEscape(const QString &text);
// A param line: <param name="name" value="value">
QString ParamLine(const QString &name, const QString &value);

// The context of the program now: the flags, the project path, the directories
// and the settings.
AppletContext CurrentAppletContext();

// Read the project model and the main window's fields.
QString MakeAnimationApplet();
QString MakeControlPanelApplet();

// Where the two no-argument generators read the main window's fields and
// write a worked-out size back (txtprop index 0 or 1). By default the main
// window; tests install their own. Pass {} to restore.
using FieldReader = std::function<MainFields()>;
using SizeWriter = std::function<void(int index, const QString &text)>;
void SetAppletFieldSource(FieldReader reader, SizeWriter writer);
// The main window's own source, handed over when the window is created.
// Without one (and without the source above) the fields are empty and no
// size is written back.
void SetAppletWindowSource(FieldReader reader, SizeWriter writer);
// The main window's fields now (through the source above).
MainFields CurrentMainFields();
