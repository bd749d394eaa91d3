#pragma once
// The image conversion window (modeless).
#include <QWidget>

class frmImageProc : public QWidget {
    Q_OBJECT
public:
    explicit frmImageProc(QWidget *parent = nullptr);
    static frmImageProc *instance();
private:
    static frmImageProc *self;
};
