/*
 * Runs the file and colour dialogs behind CommonDialog and gives other windows a few ways into the
 * main window. Both file calls go through RunFileDialog, which reads the caller's fields, shows a
 * Qt dialog and writes the choice back into the same object, so the fields must be set before the
 * call. A cancelled dialog returns false and leaves them as they were.
 */
#include "project/mainwindow.h"

#include "editor/frmmain.h"
#include "platform/messages.h"
#include "project/model.h"
#include "shell/globals.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

// ---------------------------------------------------------------------------
// Common dialog

namespace {

// "desc|pattern|desc|pattern" as Qt name filters. A program filter
// ("*.exe") shows every file here, where programs carry no extension.
QStringList NameFilters(const QString &filter)
{
    // The parts are taken in pairs and a last one without a partner is dropped:
    // "Pictures|*.gif;*.jpg" gives the single filter "Pictures (*.gif *.jpg)".
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (pattern.compare(QLatin1String("*.exe"), Qt::CaseInsensitive) == 0)
            pattern = QStringLiteral("*");
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        out << parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return out;
}

bool RunFileDialog(CommonDialog &d, QFileDialog::AcceptMode mode)
{
    QFileDialog dlg(d.owner);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    // Show each filter's own description only, as designed: the pattern
    // appended for Qt would repeat one the description already names.
    dlg.setOption(QFileDialog::HideNameFilterDetails, true);
    dlg.setAcceptMode(mode);
    dlg.setWindowTitle(d.DialogTitle);
    const QStringList filters = NameFilters(d.Filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // FilterIndex counts from 1 and is forced into range: with two filters, 0 selects the
        // first and 5 the second.
        int i = qBound(1, d.FilterIndex, int(filters.size())) - 1;
        dlg.selectNameFilter(filters[i]);
    }
    if (!d.InitDir.isEmpty())
        dlg.setDirectory(d.InitDir);
    dlg.setDefaultSuffix(d.DefaultExt);
    if (!d.FileName.isEmpty())
        dlg.selectFile(d.FileName);
    const bool mustExist = (d.Flags & 4096) && mode == QFileDialog::AcceptOpen;
    dlg.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt asks before overwriting by default, so the question is turned off unless the caller set
    // bit 2.
    if (mode == QFileDialog::AcceptSave && !(d.Flags & 2))
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (ShowModal(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    d.FileName = dlg.selectedFiles().first();
    d.FilterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    // A successful open also moves the process's working directory to the file's folder; a save
    // leaves it alone.
    if (mode == QFileDialog::AcceptOpen)
        QDir::setCurrent(QFileInfo(d.FileName).absolutePath());
    return true;
}

} // namespace

bool CommonDialog::ShowOpen() { return RunFileDialog(*this, QFileDialog::AcceptOpen); }
bool CommonDialog::ShowSave() { return RunFileDialog(*this, QFileDialog::AcceptSave); }

bool CommonDialog::ShowColor()
{
    QColorDialog dlg(owner);
    dlg.setOption(QColorDialog::DontUseNativeDialog, true);
    // Color holds red in the lowest byte, then green, then blue: 0xFF8000 is red 0, green 128,
    // blue 255.
    dlg.setCurrentColor(QColor(int(Color & 255), int((Color >> 8) & 255), int((Color >> 16) & 255)));
    if (ShowModal(&dlg) != QDialog::Accepted)
        return false;
    const QColor c = dlg.selectedColor();
    Color = quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
    return true;
}

// ---------------------------------------------------------------------------
// What the other windows reach

MainWindow *MainWindow::existing() { return frmMain::existing(); }

// The cast gives nullptr when MainForm is unset or is some other kind of window.
MainWindow *MainWindow::loaded() { return qobject_cast<frmMain *>(MainForm); }

QString frmMain::DefaultDirectory() const
{
    return !txtOptions.isEmpty() && txtOptions[0] ? txtOptions[0]->text() : QString();
}

void frmMain::ShowHelpThrough(const QString &file, qint32 context)
{
    cmdHELP.HelpFile = file;
    cmdHELP.HelpContext = context;
    cmdHELP.ShowHelp();
}
