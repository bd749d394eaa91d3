#include "project/projectfile.h"

// Placeholder bodies; the project file code replaces them.
bool SaveProject(qint16) { return false; }
void LoadProject3(const QString &) {}
void LoadProject2(const QString &) {}
bool QuerySaveChanges() { return true; }
