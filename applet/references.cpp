#include "applet/references.h"

// Placeholder bodies; the reference code replaces them.
QString MakeReference(const QString &) { return {}; }
QString RelativePath(const QString &, const QString &) { return {}; }
QString MakeFileUrl(const QString &path) { return QStringLiteral("file://") + path; }
QString CopyToTempDir(const QString &) { return {}; }
void RefreshProgramFile(const QString &, const QString &) {}
void PrepareTempDir() {}
