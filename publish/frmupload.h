#pragma once
// The upload window (modal).
#include <QDialog>

class frmUpload : public QDialog {
    Q_OBJECT
public:
    explicit frmUpload(QWidget *parent = nullptr);
};
