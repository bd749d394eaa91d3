#pragma once
// A picture used as a button (image controls, browse pictures, play buttons):
// it reports the left button going down and up, and a click released inside.
#include <QLabel>

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // Makes the picture a keyboard control as well: it takes the focus in the
    // tab order, shows a focus frame, and Space or Enter clicks it.
    void setKeyboardClickable(bool on);
signals:
    void mouseDown();
    void mouseUp();
    void clicked();
protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
private:
    bool keyboard_ = false;
};
