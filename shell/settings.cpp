/*
 * Reads and writes keys of the settings file and carries recent-entry lists between combo boxes
 * and that file. LoadRecentCombo fills a box from numbered keys; CommitRecentCombo takes the box's
 * text, has CommitRecentEntry work out the new order, refills the box and writes the list back.
 * UpdatingList is raised while CommitRecentCombo or ComboKeyDown changes a box, for change
 * handlers that consult it. IniFile must be set before the calls that use it.
 */
#include "shell/settings.h"

#include "platform/profile.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>

QString GetIniString(const QString &section, const QString &key)
{
    return ReadProfileString(IniFile, section, key);
}

void WriteIniString(const QString &section, const QString &key, const QString &value)
{
    WriteProfileString(IniFile, section, key, value);
}

QString GetIniStringFrom(const QString &file, const QString &section, const QString &key)
{
    if (file.isEmpty())
        return QString();
    return ReadProfileString(file, section, key);
}

bool IniSettingIsYes(const QString &section, const QString &key)
{
    return GetIniString(section, key).compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0;
}

QStringList LoadRecentList(const QString &section, const QString &prefix)
{
    QStringList list;
    for (int k = 0; k < RecentListSize; ++k) {
        // Gaps close up: with only keys 0 and 2 filled, the list has two entries, at 0 and 1.
        const QString v = GetIniString(section, prefix + QString::number(k));
        if (!v.isEmpty())
            list << v;
    }
    return list;
}

void LoadRecentCombo(QComboBox *box, const QString &section, const QString &prefix)
{
    if (box)
        box->addItems(LoadRecentList(section, prefix));
}

QStringList CommitRecentEntry(const QStringList &list, const QString &text, Qt::CaseSensitivity cs)
{
    qsizetype found = -1;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].compare(text, cs) == 0)
            found = i;
    QStringList result = list;
    if (found >= 0) {
        // The stored spelling wins: committing "ABC" onto "abc" with case ignored moves "abc" up,
        // and the box then shows that.
        result.move(found, 0);
        return result;
    }
    // One entry goes for the one coming in, so ten stay ten and twelve stay twelve.
    if (result.size() >= RecentListSize)
        result.removeLast();
    result.prepend(text);
    return result;
}

void WriteRecentList(const QString &section, const QString &prefix, const QStringList &list)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        WriteIniString(section, prefix + QString::number(i), list[i]);
}

void CommitRecentCombo(QComboBox *box, const QString &section, const QString &prefix, Qt::CaseSensitivity cs)
{
    if (!box)
        return;
    // The text has to be read before clear(), which empties the box.
    const QString text = box->currentText();
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    const QStringList list = CommitRecentEntry(items, text, cs);
    // The former value is put back afterwards, so a caller that had already raised the flag keeps
    // it raised.
    const bool wasUpdating = UpdatingList;
    UpdatingList = true;
    box->clear();
    box->addItems(list);
    box->setCurrentIndex(0);
    UpdatingList = wasUpdating;
    WriteRecentList(section, prefix, list);
}

qint32 FindListItemExact(const QStringList &items, const QString &text)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].compare(text, Qt::CaseInsensitive) == 0)
            return qint32(i);
    return -1;
}

qint32 FindListItemExact(const QComboBox *box, const QString &text)
{
    if (!box)
        return -1;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qint32 FindListItemExact(const QListWidget *list, const QString &text)
{
    if (!list)
        return -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qint16 KeyShiftState(const QKeyEvent *event)
{
    qint16 shift = 0;
    if (!event)
        return shift;
    const Qt::KeyboardModifiers m = event->modifiers();
    // The bits add up: Ctrl with Shift gives 3.
    if (m & Qt::ShiftModifier)
        shift |= 1;
    if (m & Qt::ControlModifier)
        shift |= 2;
    if (m & Qt::AltModifier)
        shift |= 4;
    return shift;
}

void ComboKeyDown(QComboBox *box, qint16 KeyCode, qint16 Shift)
{
    // 68 is the code of the D key. Testing just the Ctrl bit lets Ctrl+Shift+D (3) through.
    if (!box || KeyCode != 68 || !(Shift & 2))
        return;
    const QString text = box->currentText();
    UpdatingList = true;
    const qint32 index = FindListItemExact(box, text);
    if (index > -1) {
        box->removeItem(index);
        // Removing the shown entry must not change what the box shows.
        if (box->isEditable())
            box->setEditText(text);
    }
    UpdatingList = false;
}

bool ComboKeyDown(QComboBox *box, const QKeyEvent *event)
{
    if (!event || event->key() != Qt::Key_D || !(KeyShiftState(event) & 2))
        return false;
    // The result tells only that the key was Ctrl+D; it is true even if the list held no matching
    // entry.
    ComboKeyDown(box, qint16(68), KeyShiftState(event));
    return true;
}
