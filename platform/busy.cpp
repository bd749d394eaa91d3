#include "platform/busy.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace {
bool busyNow = false;

bool haveGui()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}
} // namespace

void SetBusy(bool busy)
{
    if (busy == busyNow)
        return;
    busyNow = busy;
    if (!haveGui())
        return;
    // One override cursor at most, so a single reset always restores the normal pointer.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
}

bool IsBusy() { return busyNow; }
