/*
 * Packs a strip control's kind and index into drag data as text and reads them back, refusing data
 * whose process id is not this program's own.
 */
#include "editor/stripdrag.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QStringList>

namespace {
const QLatin1String ThumbKind("ledframe");
const QLatin1String LabelKind("lblFrame");
}

// The caller receives a new object without a parent and must hand it on or delete it.
QMimeData *MakeStripDragData(bool thumbnail, int index)
{
    auto *mime = new QMimeData;
    mime->setData(StripDragMime, QStringLiteral("%1 %2 %3")
                                     .arg(thumbnail ? ThumbKind : LabelKind)
                                     .arg(index)
                                     .arg(QCoreApplication::applicationPid())
                                     .toLatin1());
    return mime;
}

bool ReadStripDragData(const QMimeData *mime, bool *thumbnail, int *index)
{
    if (!mime || !mime->hasFormat(StripDragMime))
        return false;
    const QStringList parts = QString::fromLatin1(mime->data(StripDragMime)).split(QLatin1Char(' '));
    if (parts.size() != 3 || parts[2] != QString::number(QCoreApplication::applicationPid()))
        return false;
    bool ok = false;
    const int k = parts[1].toInt(&ok);
    // Indexes start at 1, so "ledframe 0" is refused. The outputs are written only after all tests
    // pass.
    if (!ok || k < 1 || (parts[0] != ThumbKind && parts[0] != LabelKind))
        return false;
    *thumbnail = parts[0] == ThumbKind;
    *index = k;
    return true;
}
