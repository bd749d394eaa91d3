#include "project/rebase.h"

#include "shell/files.h"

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

} // namespace

QString RebaseReference(const QString &ref, const QString &from, const QString &to)
{
    const QString text = ref.trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char('/')) || hasScheme(text))
        return ref;
    if (!from.startsWith(QLatin1Char('/')) || !to.startsWith(QLatin1Char('/')))
        return ref;
    // Between the folders' real paths: a folder reached through a symbolic
    // link is not where its path says, and the references must lead from
    // where the file really lies.
    const QString fromDir = QFileInfo(RealFolderPath(from)).absolutePath();
    const QString toDir = QFileInfo(RealFolderPath(to)).absolutePath();
    if (fromDir == toDir)
        return ref;
    QString relative = text;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString target = QDir::cleanPath(fromDir + QLatin1Char('/') + relative);
    return QDir(toDir).relativeFilePath(target);
}
