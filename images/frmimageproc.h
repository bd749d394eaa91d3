#pragma once
// The image conversion window (modeless): opens a picture, makes the working
// copies "zxtmppic.gif" (8-bit GIF) and "zxtmppic.jpg" (24-bit JPEG) in the
// program directory, shows the original and both copies, recompresses the
// JPEG copy at five presets, picks a transparent colour from the GIF copy and
// saves either copy.
//
// The window's colour table sTableData is the program-wide text declared in
// gif/transparency.h, filled by GetTransparentColour. The transparent colour
// is kept as the palette index picked, since a table may hold a colour twice.
#include <QAbstractScrollArea>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class ClickLabel;
class CommonDialog;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// One view of the imaging control: shows a picture from its top-left corner,
// scrolls over a larger one and reports a new picture, a scroll and mouse
// presses and releases (positions in the viewport).
class PictureView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent = nullptr);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return image; }
    // The top-left picture point shown (the display rectangle's offset).
    QPoint offset() const;
    void setOffset(const QPoint &offset);
    // The colour drawn at a viewport point: the picture over the view's
    // background; no value off the picture.
    std::optional<QRgb> colourAt(const QPoint &viewportPos) const;
    // The palette index at a viewport point of an indexed picture; no value
    // off the picture or for a picture without a palette.
    std::optional<int> indexAt(const QPoint &viewportPos) const;
    QColor background() const;
signals:
    void imageChanged();
    void viewChanged();
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseReleased(const QPoint &pos, Qt::MouseButton button);
protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
private:
    void updateRanges();
    QImage image;
};

class frmImageProc : public QWidget {
    Q_OBJECT
public:
    explicit frmImageProc(QWidget *parent = nullptr);
    ~frmImageProc() override;
    // The single instance, created on first use over the main window.
    static frmImageProc *instance();
    static frmImageProc *existing();

    QLabel *Label4;  // "Original Image"
    QLabel *Label2;  // "GIF Compressed"
    QLabel *Label3;  // "JPEG Compressed"
    QLabel *Label1;  // "Compression Factor"
    PictureView *ledOpen;
    PictureView *ldGif;
    PictureView *ldjpeg;
    QList<QRadioButton *> rbJpeg;  // 0..4 the presets; 5 "Other", never shown
    QLineEdit *txtOther;           // never shown
    QLabel *lblDescription;        // empty, never shown
    // 0 GIF copy, 1 JPEG copy, 2 original; each holds its file's path as Tag.
    QList<QGroupBox *> fraInfo;
    QList<QLabel *> lblBitsPerPixel;
    QList<QLabel *> lbldisksize;
    QLabel *lblWidth;
    QLabel *lblHeight;
    QPushButton *cmdOpenimg;
    QList<QPushButton *> btnsave;  // 0 Save Jpeg, 1 Save Gif
    QPushButton *btnClose;
    QGroupBox *frmTransparent;
    QLabel *Label5;
    QFrame *Frame1;
    QFrame *shpTransColour;
    ClickLabel *imgEyeDropper;
    QCheckBox *chkTransparent;
    std::unique_ptr<CommonDialog> cmdlgPic;
    // The original's path; never shown. Setting it through SetFile starts the
    // processing when the text changes.
    QLabel *lblFile;

    // The path in a frame's Tag.
    QString tag(int index) const;
    // The swatch's colour, red in the lowest byte.
    qint32 transColour() const { return transparentColour; }
    // The palette index of the working GIF that a GIF save makes transparent:
    // the one picked in the GIF view, or the GIF's own; -1 when none.
    int transIndex() const { return transparentIndex; }
    bool eyeDropperOn() const { return eyeDropperMode; }

    void SetFile(const QString &path);
    void LoadProcImage();
    void ShowImageInfo(const QString &sWhich);

    void cmdOpenimg_Click();
    void lblFile_Change();
    void rbJpeg_Click(int index);
    void imgEyeDropper_Click();
    void ldGif_MouseUp(const QPoint &pos);
    void chkTransparent_Click();
    void btnsave_Click(int index);
    void btnClose_Click();
    void ldjpeg_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

private:
    void setTag(int index, const QString &path);
    // After a file that could not be read: no picture, no working copies,
    // nothing to save.
    void ShowNoPicture();
    void setPictureRead(bool read);
    void setTransColour(qint32 colour);
    bool pictureOpened() const;
    void selectPreset(int index);
    void alignViews(PictureView *changed);
    void layOut();

    bool pictureRead = false;  // the last file opened was read as a picture
    bool eyeDropperMode = false;
    bool aligning = false;
    qint32 transparentColour = 0xC0C0C0;
    int transparentIndex = -1;
    static frmImageProc *self;
};
