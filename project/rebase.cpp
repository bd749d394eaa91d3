#include "project/rebase.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A text with a scheme ("file:", "http:") or a drive ("C:") is no relative path.
bool hasScheme(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    return scheme.match(text).hasMatch();
}

bool rebase(QString &ref, const QString &from, const QString &to)
{
    const QString moved = RebaseReference(ref, from, to);
    if (moved == ref)
        return false;
    ref = moved;
    return true;
}

} // namespace

QString RebaseReference(const QString &ref, const QString &from, const QString &to)
{
    const QString text = ref.trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char('/')) || hasScheme(text))
        return ref;
    if (!from.startsWith(QLatin1Char('/')) || !to.startsWith(QLatin1Char('/')))
        return ref;
    const QString fromDir = QFileInfo(from).absolutePath();
    const QString toDir = QFileInfo(to).absolutePath();
    if (fromDir == toDir)
        return ref;
    QString relative = text;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString target = QDir::cleanPath(fromDir + QLatin1Char('/') + relative);
    return QDir(toDir).relativeFilePath(target);
}

bool RebaseProjectReferences(MainFields &f, QVector<Animation> &anims, const QString &from, const QString &to)
{
    bool changed = false;
    for (QString *field : {&f.txtprop[3], &f.txtprop[4], &f.txtprop[5], &f.txtOptions[2], &f.txtCollSound,
                           &f.txtEndImage, &f.txtAnimSound})
        changed |= rebase(*field, from, to);
    for (Animation &a : anims) {
        changed |= rebase(a.AnimSound, from, to);
        for (int j = 1; j <= a.FrameCount(); ++j)
            changed |= rebase(a.FrameList[j].ImageFile, from, to);
    }
    return changed;
}
