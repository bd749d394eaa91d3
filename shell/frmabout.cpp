/*
 * Shows a frameless splash with the logo and version and takes it away again. instance() builds
 * and loads the one window, but it stays hidden until setRefreshCaption receives "intro", which
 * lblRefresh_Change answers by centring and showing it. Timer2 then ends it through Form_Unload,
 * and a close from outside ends it through closeEvent. Both clear the shared pointer about, so the
 * next instance() builds a new window.
 */
#include "shell/frmabout.h"

#include "platform/timer.h"
#include "shell/errors.h"
#include "shell/frmlogo.h"
#include "shell/globals.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QTimer>
#include <QPointer>
#include <QVBoxLayout>

namespace {
QPointer<frmAbout> about;
}

frmAbout::frmAbout()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ProgramTitle);  // no caption is shown; the name is for the window list

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    imgLogo = new QLabel(frame);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setAccessibleName(ProgramTitle);
    lblVersion = new QLabel(frame);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);
    QFont f = lblVersion->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    f.setBold(true);
    lblVersion->setFont(f);
    lblRefresh = new QLabel(frame);
    lblRefresh->setObjectName(QStringLiteral("lblRefresh"));
    lblRefresh->hide();

    auto *box = new QVBoxLayout(frame);
    box->setContentsMargins(12, 12, 12, 12);
    box->setSpacing(10);
    box->addWidget(imgLogo);
    box->addWidget(lblVersion);

    Timer2 = new VelkTimer(3000, true, this);
    connect(Timer2, &VelkTimer::Timer, this, &frmAbout::Timer2_Timer);
    // Stays above windows shown after it, also where no window manager keeps
    // it on top.
    qApp->installEventFilter(this);
}

// Installed on the application, so it sees the events of other objects too; the false result lets
// them go on to their receivers.
bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // (Nothing to keep on top where windows are not stacked at all.)
    if (event->type() == QEvent::Show && isVisible() && watched != this
        && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        // Raising waits for a later turn of the event loop, when the other window's show event has
        // been handled; with this as context the call is dropped if the splash is deleted first.
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->isWindow())
            QTimer::singleShot(0, this, [this] {
                if (isVisible())
                    raise();
            });
    }
    return false;
}

frmAbout *frmAbout::instance()
{
    if (!about) {
        // about is set before Form_Load, whose processEvents could lead back here: a nested call
        // then gets this window, not a second one.
        about = new frmAbout;
        about->Form_Load();
    }
    return about;
}

bool frmAbout::isLoaded() { return !about.isNull(); }

void frmAbout::Form_Load()
{
    lblVersion->setText(ProgramTitle + QStringLiteral(" v") + QStringLiteral("3.1"));
    imgLogo->setPixmap(frmLogo::instance()->imgLogo->pixmap());
    // Measured only now, because the text and the picture decide the size hint.
    setFixedSize(sizeHint());
    QCoreApplication::processEvents();
    ResetPointer();
}

void frmAbout::setRefreshCaption(const QString &caption)
{
    if (lblRefresh->text() == caption)
        return;  // an unchanged caption raises no change
    lblRefresh->setText(caption);
    lblRefresh_Change();
}

void frmAbout::lblRefresh_Change()
{
    const QString caption = lblRefresh->text();
    if (caption.isEmpty())
        return;
    if (caption != QStringLiteral("intro"))
        return;
    SetBusyPointer();
    // Emptying the caption comes back into lblRefresh_Change, which returns at its empty check. It
    // also makes a later "intro" count as a change again.
    setRefreshCaption(QString());
    CenterForm(this);
    show();
    QCoreApplication::processEvents();
}

void frmAbout::Timer2_Timer()
{
    Form_Unload();
    QCoreApplication::processEvents();
    ResetPointer();
}

void frmAbout::Form_Unload()
{
    Timer2->setEnabled(false);
    // deleteLater leaves the object alive for a while, so about is cleared by hand; otherwise
    // instance() could return the dying window.
    about.clear();
    hide();
    deleteLater();
}

void frmAbout::closeEvent(QCloseEvent *event)
{
    // Closed from outside (the window manager): unload as the timer would.
    about.clear();
    Timer2->setEnabled(false);
    QWidget::closeEvent(event);
}
