#pragma once
// Project files as the main window saves and loads them: the ".vk3" writer
// and reader, the ".vkr" reader, the save prompt (frmmain_project.cpp).
// These procedures read and fill the main window (MainForm) and the project
// model. SaveProject and ProjectPath, which the file manager calls too, are
// in project/mainwindow.h.
#include "project/mainwindow.h"

#include <QString>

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

// Sets the project's file path and the caption that shows it ("" untitled).
void SetProjectPath(const QString &path);
