#pragma once
// The main window: the editor of the whole project.
//
// Every control keeps its design name as a public member, so the main
// window's own procedures in editor/ can reach it; the windows of the other
// subsystems see only the members of MainWindow (project/mainwindow.h), and
// the applet generators read the fields through the source the window hands
// over when it is created. Control arrays are indexed lists; the strip
// arrays and the toolbar are maps, because they have holes (no elatool(6);
// thumbnails removed from the strip leave unloaded members).
//
// The handlers are split over several files:
//   frmmain.cpp            layout, signals to handlers, strip tags, page change
//   frmmain_load.cpp       load, ClearFields, close
//   frmmain_start.cpp      creation at start-up, the end of the session
//   frmmain_help.cpp       F1 on the 3-D buttons
//   frmmain_toolbar.cpp    toolbar commands
//   frmmain_sequences.cpp  sequence list and screen priority
//   frmmain_play.cpp       play window
//   frmmain_fields.cpp     effect, property and URL fields, URL history,
//                          options, the plain record (ReadFields, ApplyFields)
//   frmmain_strip.cpp      frame strip: scrolling, drag and drop, guillotine
//   frmmain_frames.cpp     frame strip thumbnails, frame fields (framestrip.h)
//   frmmain_project.cpp    saving and loading the project (projectwindow.h)
//   frmmain_inwindow.cpp   in-window preview
//   frmmain_check.cpp      page check
//   mainwindow.cpp         common dialog, what the other windows reach
#include "project/fields.h"
#include "project/mainwindow.h"
#include "project/striparray.h"
#include "shell/clicklabel.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QLabel>
#include <QWidget>
#include <functional>


class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QScrollBar;
class QTabWidget;
class QTimer;
class QToolButton;
class QPushButton;


// The spin button of the URL page: two arrows, SpinUp and SpinDown events.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget *parent = nullptr);
    QToolButton *up;
    QToolButton *down;
signals:
    void SpinUp();
    void SpinDown();
};

// The help dialog control: help file and context number, shown by ShowHelp.
class HelpControl {
public:
    QString HelpFile;
    qint32 HelpContext = 0;
    // Requests shown so far (file, context), newest last.
    QList<QPair<QString, qint32>> shown;
    void ShowHelp();
};

class frmMain : public QWidget, public MainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The single instance, created on first use; existing() gives nullptr when none.
    static frmMain *instance();
    static frmMain *existing();

    // --- Top of the window -------------------------------------------------
    QMap<int, QToolButton *> elatool;   // 0..5, 7, 8 (no member 6)
    QToolButton *cmdUpload;
    QToolButton *cmdCheckIt;
    QFrame *picAnimBak;
    QLabel *lblCurrentAnimation;
    QListWidget *cmbCurrentAnimation;
    QPushButton *cmdAddAnimation;
    QPushButton *cmdRemoveAnimations;
    QTabWidget *tabMain;
    QLabel *Image4;          // banner
    CommonDialog cmDlg;
    HelpControl cmdHELP;
    QTimer *Timer2;          // guillotine animation, 100 ms

    // --- Page "Frames" -----------------------------------------------------
    QList<QLabel *> Label2;  // 0 Effects, 1 Frames, 2 Properties page texts
    QFrame *picContainer;    // the visible part of the strip
    QWidget *picFrameHolder; // slides inside picContainer
    // Thumbnails and their number labels; member 0 is the template. Every
    // loaded member k >= 1 has a record (StripThumbs, StripLabels), but only
    // the members in and near the visible part of the strip have a control
    // here, so the strip costs the same however long it is. A control
    // carries its member's strip position in the "Tag" property (text, see
    // StripTag). Removed members leave holes.
    QMap<int, QLabel *> ledframe;
    QMap<int, QLabel *> lblFrame;
    QScrollBar *HScroll1;
    ClickLabel *imgLeftScroll;
    ClickLabel *imgRightScroll;
    QCheckBox *opttweening;
    ClickLabel *imgTrash;    // the guillotine
    QToolButton *cmdImport;
    QLabel *ledPlay;         // the play window
    QList<ClickLabel *> elaControls;  // 0 play, 1 step, 2 stop
    QTimer *Timer1;          // play window, 200 ms
    QLabel *Image1;

    // --- Page "Effects" ----------------------------------------------------
    QList<QLineEdit *> txtEffect;      // 0..5
    QLineEdit *txtSoundStop;
    QComboBox *cmbCollision;
    QComboBox *cmbWrap;
    QList<QComboBox *> cmbDirection;   // 0 horizontal, 1 vertical
    QLabel *Image2;

    // --- Page "Properties" -------------------------------------------------
    QList<QLineEdit *> txtprop;        // 0..7
    QFrame *Picture2;        // background colour swatch
    ClickLabel *Image7;      // opens the colour dialog
    CommonDialog cmdColour;
    QComboBox *cmbURL;
    QMap<int, ClickLabel *> imgBrowse; // 1..9
    QList<QLabel *> Image3;            // 0 Properties, 1 Options decorations

    // --- Page "URL" --------------------------------------------------------
    QLabel *lblAssCaptions;
    QLabel *ledAssociations;
    SpinButton *spnFrames;
    QLineEdit *txtFrame;
    QComboBox *cmbFrameURL;
    QLabel *Image5;

    // --- Page "Advanced" ---------------------------------------------------
    QListWidget *cmbPriority;
    QPushButton *cmdPUp;
    QPushButton *cmdPDown;
    QComboBox *cmbRollover;
    QComboBox *cmbTransitions;
    QLineEdit *txtFadeDelay;
    QLineEdit *txtAnimSound;
    QLineEdit *txtCollSound;
    QLineEdit *txtEndImage;
    QComboBox *cmbEndURL;

    // --- Page "Control Panel" ----------------------------------------------
    QCheckBox *chkcntSpeed;
    QCheckBox *chkcntDirection;
    QCheckBox *chkcntBehaviour;
    QCheckBox *chkcntSound;
    QCheckBox *chkcntPause;
    QLineEdit *txtcntDelay;
    QLineEdit *txtcntIncrement;
    QLabel *Image6;

    // --- Page "Preview" ----------------------------------------------------
    QLabel *Label5;
    QFrame *picPreview;
    QWidget *olePreview;     // applet container (hidden at design)
    QScrollBar *scrpreviewv;
    QScrollBar *scrpreviewh;
    QPushButton *cmdPreview;
    QPushButton *cmdStop;

    // --- Page "Options" ----------------------------------------------------
    QLabel *lblAbout;
    QList<QCheckBox *> chkOptions;     // 0 choose browser, 1 tooltips (hidden), 2 no tutorial
    QList<QLineEdit *> txtOptions;     // 0 default directory, 1 default browser, 2 class files

    // Page numbers of tabMain.
    enum Page { PageFrames, PageEffects, PageProperties, PageURL, PageAdvanced,
                PageControlPanel, PagePreview, PageOptions };

    // --- Life cycle --------------------------------------------------------
    // Shows the window and runs the load in its order.
    void Form_Load();
    // cancel: set to keep the window open. unloadMode: why it closes.
    void Form_QueryUnload(bool &cancel, int unloadMode);
    void Form_Unload(bool &cancel);
    // The session ends (SIGTERM, SIGHUP): the close handling without a
    // question, since nobody is there to answer. A named project is saved;
    // an untitled one cannot be named and is dropped. The exit code: 0, or 1
    // when the named project could not be saved (its file is as it was).
    int Form_SessionEnd();
    // Ends the program; tests replace it. The default quits the application.
    std::function<void()> EndProgram;

    // Sets the window and the model up for a new, empty, untitled project.
    void ClearFields();
    // Unloads every thumbnail pair, records and controls; changes no counter.
    void Unload_images();
    // Page change; previous is the page shown before.
    void tabMain_Click(int previous);

    // The values kept in the controls, as a plain record, and back.
    MainFields ReadFields() const override;
    void ApplyFields(const MainFields &f);

    // Strip position tag of a thumbnail or label ("" for the templates).
    static QString StripTag(const QWidget *w);
    static void SetStripTag(QWidget *w, const QString &tag);
    // The thumbnail control at a strip position; nullptr when none, or when
    // that position lies outside the part of the strip that has controls.
    QLabel *ThumbnailAt(int position) const;

    // What the other subsystems' windows reach (mainwindow.cpp).
    QWidget *widget() override { return this; }
    QString DefaultDirectory() const override;
    CommonDialog &CommonDialogControl() override { return cmDlg; }
    void ShowHelpThrough(const QString &file, qint32 context) override;

    // F1 on the 3-D buttons (key code 112): shows the button's help context.
    void elatool_KeyDown(int index, int keyCode, int shift);
    void cmdUpload_KeyDown(int keyCode, int shift);
    void cmdCheckIt_KeyDown(int keyCode, int shift);
    void cmdImport_KeyDown(int keyCode, int shift);
    void cmdAddAnimation_KeyDown(int keyCode, int shift);
    void cmdRemoveAnimations_KeyDown(int keyCode, int shift);
    void cmdPUp_KeyDown(int keyCode, int shift);
    void cmdPDown_KeyDown(int keyCode, int shift);
    void cmdPreview_KeyDown(int keyCode, int shift);
    void cmdStop_KeyDown(int keyCode, int shift);

    // --- Toolbar commands (frmmain_toolbar.cpp) ----------------------------
    // Each command first commits the field being edited, and runs alone: a
    // click that arrives while one runs (inside its dialogs or while it lets
    // pending events run) starts nothing.
    void elatool_Click(qint16 index);
    void cmdUpload_Click();
    void cmdImport_Click();

    // --- Sequence list and screen priority (frmmain_sequences.cpp) ---------
    void cmdAddAnimation_Click();
    void cmdRemoveAnimations_Click();
    void cmbCurrentAnimation_Click();
    void cmdPUp_Click();
    void cmdPDown_Click();

    // --- Play window (frmmain_play.cpp) ------------------------------------
    void elaControls_Click(int index);
    void Timer1_Timer();
    bool PlayBusy = false;      // a play command is running
    bool PlayRunning = false;   // Timer1 started by the play button
    qint16 PlayPosition = 0;    // strip position shown last

    // --- Frame strip ---------------------------------------------------------
    // Drag sources are the strip's own thumbnails and labels and the file
    // manager's file list; any other source dropped on a target is ignored.
    // Control arrays pass the member index first; X and Y are in twips.
    void ledframe_MouseDown(int index, int button, int shift, int x, int y);
    void lblFrame_MouseDown(int index, int button, int shift, int x, int y);
    void ledframe_DragDrop(int index, QWidget *source, int x, int y);
    void lblFrame_DragDrop(int index, QWidget *source, int x, int y);
    void picFrameHolder_DragDrop(QWidget *source, int x, int y);
    void imgTrash_DragDrop(QWidget *source, int x, int y);
    // state: 0 enter, 1 leave, 2 over.
    void imgLeftScroll_DragOver(QWidget *source, int x, int y, int state);
    void imgRightScroll_DragOver(QWidget *source, int x, int y, int state);
    void HScroll1_Change();
    void HScroll1_Scroll();
    void Timer2_Timer();
    // Renumbers the loading orders and labels for the removal of position
    // DelPos, closes the labels' gap and unloads that position's label.
    void Change_LabelCaptions(qint16 DelPos);
    // The number label control at a strip position; nullptr as ThumbnailAt.
    QLabel *NumberLabelAt(int position) const;

    // Strip records, one per loaded member, whether it has a control or not.
    struct StripPicture {
        QImage picture;  // decoded at the thumbnail's display area
        QString file;
        QSize size;      // the file's own size; invalid when unreadable
    };
    StripArray StripThumbs;               // positions of the thumbnails
    StripArray StripLabels;               // positions of the number labels
    QVector<StripPicture> StripPictures;  // by thumbnail index
    QVector<QString> StripCaptions;       // by label index
    // Loads pair k at a position, with the thumbnail's picture and the label's caption.
    void LoadStripPair(int k, int position, const StripPicture &picture, const QString &caption);
    // The thumbnail's display area in pixels.
    QSize ThumbnailArea() const;
    // The largest own size among the thumbnails loaded (0x0 when none).
    QSize StripExtent() const;
    // Gives the members in and near the visible part of the strip their
    // controls, placed by their positions, and lets the others go. The
    // member pressed or dragged keeps its control until the button is up.
    void SyncStrip();
    // Pictures of the strip just unloaded, by file, while the same sequence
    // is shown again right after it was filled (the Open command shows it
    // twice): they are not decoded anew.
    QHash<QString, StripPicture> StripReuse;
    bool StripFresh = false;  // filled in the command still running
    void KeepStripPictures();
    // Loads the strip again from the records, member indices from 1, its
    // pictures taken from the strip itself; the scroll position stays.
    void RenumberStrip();
    int StripHeldThumb = 0;   // member index of the thumbnail pressed or dragged
    int StripHeldLabel = 0;   // member index of the label pressed or dragged
    qint16 GuillotineStep = 0;   // 0 at rest, 1..3 while the blade falls
    // Makes the strip's controls drag sources and drop targets; run once by
    // the construction.
    void WireStrip();
    // Takes frame DeletePosition out of the current sequence's records.
    void RemoveFrameAt();

    // --- Effect, property and advanced fields ------------------------------
    void txtEffect_Change(int index);
    void cmbDirection_Click(int index);
    void cmbWrap_Click();
    void txtprop_Change(int index);
    void txtAnimSound_Change();
    void cmbURL_Change();
    // Enter to Tab; keyAscii 13 is swallowed (set to 0).
    void txtEffect_KeyPress(int index, int &keyAscii);
    void txtprop_KeyPress(int index, int &keyAscii);
    void cmbDirection_KeyPress(int index, int &keyAscii);
    void cmbWrap_KeyPress(int &keyAscii);
    void txtFrame_Click();
    void spnFrames_SpinDown();
    void spnFrames_SpinUp();
    void Image7_Click();
    void imgBrowse_Click(int index);

    // --- URL history -------------------------------------------------------
    void cmbCollision_Click();
    void cmbURL_KeyPress(int &keyAscii);
    void cmbEndURL_KeyPress(int &keyAscii);
    void cmbFrameURL_KeyPress(int &keyAscii);
    void cmbURL_LostFocus();
    void cmbEndURL_LostFocus();
    void cmbFrameURL_LostFocus();
    void cmbFrameURL_Click();
    // Commits the field that has the focus exactly as leaving it does, so
    // that a command uses what the field shows. Run first by every toolbar
    // command and by closing the window.
    void CommitEditedField();
    // Enter and leaving commit the three URL boxes, and picking "Go To URL"
    // again brings the URL dialog up again; run once by the construction.
    void WireUrlHistory();

    // --- Options page ------------------------------------------------------
    void LoadOptions();
    void chkOptions_Click(int index);
    void txtOptions_LostFocus(int index);

    // --- In-window preview -------------------------------------------------
    void Make_PreviewFile();
    void cmdPreview_Click();
    void cmdStop_Click();
    void scrpreviewh_Change();
    void scrpreviewv_Change();
    // The applet container behind olePreview, created on first use; its
    // place and visibility are mirrored onto olePreview.
    class AppletContainer *PreviewContainer();
    // Puts another container in place (a test's fake); the window does not
    // own it. A container without a place of its own gets the designed one.
    void SetPreviewContainer(class AppletContainer *container);
    class AppletContainer *previewContainer_ = nullptr;

    // --- Page check --------------------------------------------------------
    void cmdCheckIt_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildToolbar();
    void BuildSequencePanel();
    QWidget *BuildFramesPage();
    QWidget *BuildEffectsPage();
    QWidget *BuildPropertiesPage();
    QWidget *BuildUrlPage();
    QWidget *BuildAdvancedPage();
    QWidget *BuildControlPanelPage();
    QWidget *BuildPreviewPage();
    QWidget *BuildOptionsPage();
    void WireHandlers();
    void ShowButtonHelp(QWidget *button, qint32 context, const QString &helpFile);
    // The four fields that store a 16-bit number into the sequence record
    // (Horz and Vert Speed, Start Position Left and Top): the record field a
    // field stores into, or nullptr for any other control.
    qint16 *StoredNumber(const QObject *field);
    // Stores the field's number; a number out of range leaves the value the
    // field had when the user entered it.
    void StoreNumber(QLineEdit *field, qint16 &out);
    // Leaving a numeric field: it shows the number that is stored.
    void NumberField_LostFocus(QLineEdit *field);
    struct EditStart {
        qint16 sequence;  // CurrentAnimation then
        qint16 value;
    };
    QHash<const QLineEdit *, EditStart> numberAtEdit_;  // stored value on entering the field
    QHash<const QLineEdit *, QString> acceptedText_; // start positions: last text taken
    // Set while a toolbar command runs.
    bool commandRunning_ = false;
    int lastPage_ = 0;
    static frmMain *self;
};
