#pragma once
// The hidden window that holds the DDE link of the browser preview. It is
// created on the first conversation and stays, never shown, for the run.
#include <QLineEdit>
#include <QWidget>

// A text box used as the client end of a DDE link, over the platform's
// DDE interface (platform/dde.h).
class DdeTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DdeTextBox(QWidget *parent = nullptr);
    QString LinkTopic;  // server (application) name, "|" and topic
    QString LinkItem;   // the data asked for
    int linkMode() const { return mode_; }
    // 0 ends the link; 2 opens a manual link. False when opening fails.
    bool SetLinkMode(int mode);
    // Asks the server for the item once; its data goes into the text.
    // False when the request fails (also without an open link).
    bool LinkRequest();
private:
    int mode_ = 0;
};

class frmDDE : public QWidget {
    Q_OBJECT
public:
    DdeTextBox *txtDDE;
    static frmDDE *instance();
private:
    frmDDE();
};
