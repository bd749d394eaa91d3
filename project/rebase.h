#pragma once
// References a project holds relative to its own file, kept leading to the
// same files when the project file moves to another folder.
#include <QString>

// A reference relative to the folder of the project file from, made relative
// to the folder of the project file to. Absolute paths, URLs and empty texts,
// and every reference while the folder stays the same, come back unchanged.
QString RebaseReference(const QString &ref, const QString &from, const QString &to);
