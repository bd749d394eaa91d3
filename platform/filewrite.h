#pragma once
// Whole-file writes that never leave a half-written file behind.
#include <QByteArray>
#include <QString>

// Replaces the file's content with data, only once all of it is written;
// false (the old file, if any, left in place) when that fails.
bool WriteFileReplacing(const QString &path, const QByteArray &data);
