#pragma once
// A picture used as a button (image controls, browse pictures, play buttons):
// it reports the left button going down and up, and a click released inside.
#include <QLabel>

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void mouseDown();
    void mouseUp();
    void clicked();
protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
