#include "editor/frmurl.h"

#include "editor/frmmain.h"
#include "platform/accessible.h"
#include "project/model.h"
#include "shell/globals.h"
#include "shell/settings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("URLCOMBO");
const QString kPrefix = QStringLiteral("COMBO");
const QString kGoToUrl = QStringLiteral("Go To URL");
} // namespace

frmURL *frmURL::self = nullptr;

frmURL *frmURL::instance()
{
    if (!self)
        self = new frmURL(frmMain::existing());
    return self;
}

frmURL *frmURL::existing() { return self; }

frmURL::frmURL(QWidget *owner) : QWidget(owner, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmURL"));
    setWindowTitle(QStringLiteral("Choose URL"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    Label1 = new QLabel(QStringLiteral("Please enter the URL address below"));
    Label1->setObjectName(QStringLiteral("Label1"));
    cmbURL = new QComboBox;
    cmbURL->setObjectName(QStringLiteral("cmbURL"));
    cmbURL->setEditable(true);
    cmbURL->setInsertPolicy(QComboBox::NoInsert);
    cmbURL->setMinimumWidth(300);
    // The address is kept as typed: no completion swaps it for a history
    // entry (longer, or differing in letter case).
    cmbURL->setCompleter(nullptr);
    // Nor does Enter: the box would look the text up in its list, letter
    // case ignored, and show the entry it found instead.
    cmbURL->installEventFilter(this);
    Label1->setBuddy(cmbURL);
    NameFromLabel(Label1);
    cmdOk = new QPushButton(QStringLiteral("&Ok"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // No default button: Enter in the box does nothing of its own.
    for (QPushButton *b : {cmdOk, cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(cmbURL);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    v->addLayout(buttons);
    adjustSize();

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

frmURL::~frmURL()
{
    if (self == this)
        self = nullptr;
}

void frmURL::ShowDialog()
{
    if (!isVisible()) {
        Form_Activate();
        show();
    }
    raise();
    activateWindow();
}

void frmURL::Form_Activate()
{
    frmMain *main = frmMain::existing();
    if (main) {
        move(main->x() + (main->width() - width()) / 2, main->y() + (main->height() - height()) / 2);
    }

    // The address chosen earlier stands in the collision list's third entry.
    QString prefill;
    if (main && main->cmbCollision->count() > 2 && main->cmbCollision->currentText() != kGoToUrl)
        prefill = main->cmbCollision->itemText(2);

    // The list is the stored history: it is loaded anew rather than appended
    // to, so bringing the dialog up again never repeats an entry.
    const QSignalBlocker block(cmbURL);
    cmbURL->clear();
    cmbURL->addItems(LoadRecentList(kSection, kPrefix));
    cmbURL->setCurrentIndex(-1);
    cmbURL->setEditText(prefill);
}

void frmURL::cmdOk_Click()
{
    const QString text = cmbURL->currentText();
    if (text.isEmpty()) {
        hide();
        return;
    }
    if (frmMain *main = frmMain::existing(); main && main->cmbCollision->count() > 2
                                             && main->cmbCollision->itemText(2) != text) {
        main->cmbCollision->setItemText(2, text);
        ProjectDirty = true;  // the collision link is the project's
    }

    QStringList items;
    for (int i = 0; i < cmbURL->count(); ++i)
        items << cmbURL->itemText(i);
    items = CommitRecentEntry(items, text, Qt::CaseSensitive);
    {
        const QSignalBlocker block(cmbURL);
        cmbURL->clear();
        cmbURL->addItems(items);
        cmbURL->setCurrentIndex(0);
    }
    WriteRecentList(kSection, kPrefix, items);
    Form_Unload();
}

void frmURL::cmdCancel_Click()
{
    Form_Unload();
}

void frmURL::Form_Unload()
{
    if (self == this)
        self = nullptr;
    hide();
    deleteLater();
}

bool frmURL::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cmbURL && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;  // Enter in the box does nothing of its own
    }
    return QWidget::eventFilter(watched, event);
}

void frmURL::closeEvent(QCloseEvent *event)
{
    // The close box unloads the dialog as Cancel does.
    event->accept();
    Form_Unload();
}
