#pragma once
// The program's settings file (IniFile) and the recent-entry lists kept in it.
#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;
class QKeyEvent;

// A key of IniFile; "" when the file, section or key is missing. Values are
// cut at 249 characters.
QString GetIniString(const QString &section, const QString &key);
// Writes a key of IniFile (an empty value as "key="); failures are silent.
void WriteIniString(const QString &section, const QString &key, const QString &value);
// The same read from another file; "" at once for an empty file name.
QString GetIniStringFrom(const QString &file, const QString &section, const QString &key);

// True when a yes/no setting reads "yes" in any letter case.
bool IniSettingIsYes(const QString &section, const QString &key);

// --- Recent-entry lists ------------------------------------------------------
// A list is mirrored in its section under prefix + position ("COMBO0" newest).

constexpr int RecentListSize = 10;

// The non-empty values of keys prefix0..prefix9, in that order.
QStringList LoadRecentList(const QString &section, const QString &prefix);
// Appends those values to the box's list.
void LoadRecentCombo(QComboBox *box, const QString &section, const QString &prefix);
// The list after committing text: an entry equal to text (the last one found,
// compared as cs says) moves to the top; otherwise text is put on top, and a
// list already holding ten or more entries loses its last one.
QStringList CommitRecentEntry(const QStringList &list, const QString &text,
                              Qt::CaseSensitivity cs = Qt::CaseInsensitive);
// Writes entry i under prefix + i for every entry; keys beyond the list stay.
void WriteRecentList(const QString &section, const QString &prefix, const QStringList &list);
// The whole commit on a box: its text committed, its list replaced and
// written, entry 0 selected.
void CommitRecentCombo(QComboBox *box, const QString &section, const QString &prefix,
                       Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// --- List helpers -------------------------------------------------------------

// Index of the first entry equal to text, case ignored; -1 when none.
qint32 FindListItemExact(const QStringList &items, const QString &text);
qint32 FindListItemExact(const QComboBox *box, const QString &text);
qint32 FindListItemExact(const QListWidget *list, const QString &text);

// Key-down codes as the handlers receive them: Shift 1, Ctrl 2, Alt 4.
qint16 KeyShiftState(const QKeyEvent *event);
// Ctrl+D (other modifiers allowed) removes the entry equal to the box's text
// from its list; the text and the settings file are left alone.
void ComboKeyDown(QComboBox *box, qint16 KeyCode, qint16 Shift);
// The same from a key event; true when it was Ctrl+D.
bool ComboKeyDown(QComboBox *box, const QKeyEvent *event);
