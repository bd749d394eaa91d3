#pragma once
// The file manager window (modeless). Only its frame and status label exist
// so far; the frame operations write their progress into lblFile.
#include <QWidget>

class QLabel;

class frmFiles : public QWidget {
    Q_OBJECT
public:
    explicit frmFiles(QWidget *parent = nullptr);
    QLabel *lblFile;

    // The single instance, created on first use.
    static frmFiles *instance();
    static frmFiles *existing();
private:
    static frmFiles *self;
};
