#include "images/frmfiles.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

frmFiles *frmFiles::self = nullptr;

frmFiles::frmFiles(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmFiles"));
    setWindowTitle(QStringLiteral("Velk File Manager"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    lblFile = new QLabel(this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    layout->addWidget(lblFile);
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    layout->addWidget(File1);
    resize(480, 320);
}

frmFiles *frmFiles::instance()
{
    if (!self) {
        self = new frmFiles;
        QObject::connect(self, &QObject::destroyed, [] { self = nullptr; });
    }
    return self;
}

frmFiles *frmFiles::existing() { return self; }

QString frmFiles::Dir1Path() const { return QDir::currentPath(); }
