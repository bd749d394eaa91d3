#pragma once
// Private-profile settings files: "[Section]" lines opening sections and
// "key=value" lines. Section and key names compare ignoring case; values lose
// surrounding blanks and one pair of matching double quotes. Names and values
// are read as UTF-8, or as Latin-1 where their bytes are not UTF-8.
#include <QString>

// Longest value a read gives back (the rest is cut off, never inside a
// surrogate pair).
constexpr int ProfileValueLimit = 249;

// The value of key in section of file; "" when the file, section or key is
// missing. Creates nothing.
QString ReadProfileString(const QString &file, const QString &section, const QString &key);
// Writes key=value into section of file, creating the file and the section
// when needed and replacing an existing key in place; every other line, a
// byte-order mark and every line's own terminator stay byte for byte as they
// were, and new lines end as the file's first line does. An empty value is
// written as "key=". CR and LF never reach the file (they are dropped from
// section, key and value), so a value cannot add lines or keys. The file is
// replaced only once the new content is complete.
// False when nothing could be written.
bool WriteProfileString(const QString &file, const QString &section, const QString &key, const QString &value);
