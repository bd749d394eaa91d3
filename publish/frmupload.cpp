#include "publish/frmupload.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

frmUpload::frmUpload(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUpload"));
    setWindowTitle(QStringLiteral("Auto Upload"));
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(480, 320);
}
