#pragma once
// File references of the applet text and the temporary directory.
#include <QString>

QString MakeReference(const QString &path);
QString RelativePath(const QString &target, const QString &base);
QString MakeFileUrl(const QString &path);
QString CopyToTempDir(const QString &path);
void RefreshProgramFile(const QString &name, const QString &targetDir);
void PrepareTempDir();
