#pragma once
// The applet container of the in-window preview: it shows a page's applet
// in the main window's preview area.
//
// The container keeps its place in that area (position and size in pixels)
// and its visibility; the main window mirrors them onto its preview widget.
// Readiness, start and stop are the implementation's own.
#include <QObject>
#include <QRect>
#include <QString>

class QProcess;

class AppletContainer {
public:
    virtual ~AppletContainer();

    // True when the container can run applets here.
    virtual bool Ready() const = 0;
    // The full path of the page whose applet Start runs.
    virtual void SetPage(const QString &path) { page_ = path; }
    QString Page() const { return page_; }
    // Place in the preview area, in pixels.
    virtual void SetGeometry(const QRect &r) { geometry_ = r; }
    QRect Geometry() const { return geometry_; }
    virtual void SetVisible(bool visible) { visible_ = visible; }
    bool Visible() const { return visible_; }
    // Loads the page and starts its applet; false when it could not be started.
    virtual bool Start() = 0;
    // Stops the applet.
    virtual void Stop() = 0;

protected:
    QString page_;
    QRect geometry_;
    bool visible_ = false;
};

// Runs the page in the Java applet viewer ("appletviewer" on PATH), started
// as a program with the page as its one argument, in a process group of its
// own that ends whole. Not ready where there is no applet viewer.
class AppletViewerContainer : public QObject, public AppletContainer {
    Q_OBJECT
public:
    explicit AppletViewerContainer(QObject *parent = nullptr);
    ~AppletViewerContainer() override;

    bool Ready() const override;
    bool Start() override;
    // Also run when the program ends.
    void Stop() override;

    // The applet viewer program found on PATH; "" when there is none.
    static QString ViewerProgram();

private:
    QProcess *process_ = nullptr;
};
