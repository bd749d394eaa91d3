#pragma once
// A hidden window that only holds the logo picture; it is never shown.
#include <QLabel>
#include <QWidget>

class frmLogo : public QWidget {
    Q_OBJECT
public:
    // The single instance, loaded on first use.
    static frmLogo *instance();
    static bool isLoaded();
    // Unloads the window; the next use creates a fresh one.
    static void unload();

    QLabel *imgLogo;

private:
    frmLogo();
};
