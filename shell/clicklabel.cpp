/*
 * Passes mouse events to QLabel first, then reports the left button's through signals.
 */
#include "shell/clicklabel.h"

#include <QMouseEvent>

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit mouseDown();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    emit mouseUp();
    // Qt sends the release to the pressed widget even when the pointer has left it; mouseUp is
    // still emitted then, but not clicked.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}
