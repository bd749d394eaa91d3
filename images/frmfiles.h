#pragma once
// The file manager window (modeless). Only its frame and status label exist
// so far; the frame operations write their progress into lblFile.
#include <QWidget>

class QLabel;
class QListWidget;

class frmFiles : public QWidget {
    Q_OBJECT
public:
    explicit frmFiles(QWidget *parent = nullptr);
    QLabel *lblFile;
    // The file list: bare names of the directory list's folder; several may
    // be selected, the current entry is the one with the focus. Dragging from
    // it onto the main window's frame strip adds frames (the drop's source()
    // is this widget).
    QListWidget *File1 = nullptr;
    // The folder shown by the directory list Dir1.
    QString Dir1Path() const;

    // The single instance, created on first use.
    static frmFiles *instance();
    static frmFiles *existing();
private:
    static frmFiles *self;
};
