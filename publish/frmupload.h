#pragma once
// The upload window "Auto Upload" (modal): lists every file the project's
// pages need with its remote directory, and sends them to the web server by
// FTP or checks that they are there. The list itself is computed by the
// plain functions of publish/uploadlist.h; this window keeps it in its list
// box and runs the FTP session.
#include "publish/uploadlist.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

class FtpClient;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

class frmUpload : public QDialog {
    Q_OBJECT
public:
    explicit frmUpload(QWidget *parent = nullptr);
    ~frmUpload() override;

    // --- Controls --------------------------------------------------------------
    QLabel *Label6;
    QGroupBox *Frame2;           // "WWW Server Information"
    QLabel *Host;
    QComboBox *cmbHost;
    QLabel *Label3;
    QLineEdit *txtRemoteDirectory;
    QLabel *Label4;
    QLineEdit *txtLoginAs;
    QLabel *Label5;
    QLineEdit *txtPassword;
    QPushButton *btnEditServers;
    QGroupBox *Frame3;           // "Transfer Options"
    QCheckBox *chkAddHTML;
    QCheckBox *chkTranslateSlashes;
    QList<QRadioButton *> rbCase;          // 0 preserve, 1 upper, 2 lower
    QGroupBox *Frame1;           // hidden: "Send Which Files ?"
    QList<QRadioButton *> optFilesToSend;  // 0..2
    QCheckBox *chkSendSupport;
    QLabel *Label2;
    QCheckBox *chkMakeDirs;
    QLabel *lblRelCheck;
    QLabel *Label8;
    QListWidget *lstFilesToSend;  // entries; the size in bytes as Qt::UserRole
    QPushButton *btnAdd;
    QPushButton *btnRemove;
    QLabel *Label7;
    QLabel *lblRemoteDir;
    QLabel *Label1;
    QLineEdit *txtRelativeDir;
    QLabel *Label9;
    QLabel *lblftpstatus;
    QProgressBar *pbProgress;
    QLabel *lblWhich;
    QList<QPushButton *> btnSend;  // element 0
    QPushButton *command1;
    QPushButton *btnClose;
    FtpClient *ftp;

    // The remote directory the session returns to before each entry.
    QString RemoteRoot;

    // --- Public members ----------------------------------------------------------
    void FTPStatus(const QString &sStatus);
    qint32 GetTotalBytes() const;
    void SetOurTabs();
    // Logs in with the window's fields and waits for the outcome (bounded).
    bool ConnectToHost();
    // The remote name of a file under the window's transfer options.
    QString SetRemoteFile(const QString &sLocalFile, const QString &sRelDir) const;
    // The longest the connect wait lasts, in ms (beyond the client's own time-outs).
    int ConnectWaitLimit() const;
    NameCase CaseChoice() const;
    // The list's entries in order.
    QStringList Entries() const;

    // --- Handlers ----------------------------------------------------------------
    void Form_Load();
    void Form_Unload();
    void cmbHost_KeyPress(int &keyAscii);
    void cmbHost_LostFocus();
    void cmbHost_KeyDown(int keyCode, int shift);
    void btnAdd_Click();
    void btnRemove_Click();
    void lstFilesToSend_Click();
    void lstFilesToSend_DblClick();
    void lstFilesToSend_KeyDown(int keyCode, int shift);
    void txtRelativeDir_Change();
    void optFilesToSend_Click(int index);
    void chkSendSupport_Click();
    void btnEditServers_Click();
    void btnSend_Click(int index = 0);
    void command1_Click();
    void btnClose_Click();
    void ftp_Connect();
    void ftp_Disconnect();
    void ftp_Progress(qint64 sent, qint64 total, int percent);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLayout();
    void SetupFromSettings();
    void FtpBuildFileList();
    void AddFileToList(const QString &sFile, bool bScanLinks, const QString &sRelDir);
    void ScanFileForLinks(const QString &sFile, const QString &sTag);
    bool ValidateUploadFields();
    bool FtpMakeDirectories();
    void SendFiles();
    // Logs in unless connected; false when that fails or the window is closed.
    bool Connected();
    // Makes the host directory named in the box now the session's RemoteRoot:
    // from the login directory, whenever it is not the one recorded since the
    // login. Shows "Could not change to ..." and returns false when refused.
    bool EnterHostDirectory();
    // While files are sent, the labels and the bar show the latest state at
    // most every few tens of ms (ShowSendState); PaintSendState paints it.
    void ShowSendState();
    void PaintSendState();
    // Why the client failed, for the list of files not sent.
    QString SessionFailure(const QString &refusal) const;

    QString rememberedPath_;   // local path of the entry last clicked
    QStringList notSent_;      // entries the last send could not deliver
    int sentCount_ = 0;        // files the last send delivered
    bool busy_ = false;        // a send or check is running
    QString loginDir_;         // the remote directory right after the login
    QString rootHostDir_;      // the box's text RemoteRoot was recorded for
    bool rootRecorded_ = false;
    bool unloaded_ = false;
    bool makeDirs_ = false;    // a send has been told to make the directories
    QStringList dirsMadeIn_;   // host, port, user and RemoteRoot of each place made
    bool sending_ = false;
    QTimer *paintTimer_;
    QElapsedTimer painted_;
    QString shownWhich_, shownDir_, shownStatus_;
    int shownProgress_ = 0;
};
