#pragma once
// Project files: the ".vk3" writer and reader, the ".vkr" reader, the save
// prompt. These procedures work on the main window (MainForm) and the
// project model; the formats themselves are in project/projectformat.h.
#include <QString>

// Mode 0 save, 1 new name, 2 save as. True when the file was written; false
// when no name was chosen or the file could not be written (reported), and
// then the caption and ProjectDirty are as they were.
bool SaveProject(qint16 mode);
// Reads a ".vk3" file into the model and the main window; an invalid file is
// reported and leaves an empty project.
void LoadProject3(const QString &path);
// Reads a ".vkr" file; the project's path becomes the same name with ".vk3",
// so that a later save does not write the new format over the older file.
// When a file of that ".vk3" name exists, the project stays untitled instead
// and its next save asks for the name (offering the ".vk3" one).
void LoadProject2(const QString &path);
// True when the caller may go on and discard the project: no changes, No,
// or Yes with a successful save. False on Cancel and when Yes was answered
// but the project was not saved.
bool QuerySaveChanges();

// The project's file path, "" while untitled (read from the main window's
// caption when there is one).
QString ProjectPath();
// Sets the project's file path and the caption that shows it ("" untitled).
void SetProjectPath(const QString &path);
