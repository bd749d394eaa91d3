#pragma once
// Project files: the ".vk3" writer and reader, the ".vkr" reader, the save prompt.
#include <QString>

// Mode 0 save, 1 new name, 2 save as. True when the file was written.
bool SaveProject(qint16 mode);
void LoadProject3(const QString &path);
void LoadProject2(const QString &path);
// True when the caller may go on and discard the project.
bool QuerySaveChanges();
