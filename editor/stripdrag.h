#pragma once
// The data a drag of one of the frame strip's own controls carries:
// "<kind> <index> <process id>". The process id keeps a drag that comes from
// another running copy of the program from being taken for one of ours.
#include <QString>

class QMimeData;

inline const QString StripDragMime = QStringLiteral("application/x-velk-strip-item");

// New drag data for member index of ledframe (thumbnail true) or lblFrame.
QMimeData *MakeStripDragData(bool thumbnail, int index);
// Reads drag data made by this process; false for anything else.
bool ReadStripDragData(const QMimeData *mime, bool *thumbnail, int *index);
