#pragma once

#include <QByteArray>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QString>

#include <functional>

class KXActionCanvasLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QAction;
class QMenu;
class QMimeData;
class QPushButton;
class douBaoAIFeaturePage;

// The icon preview of the property inspector: the selected key's picture, the menu of ways
// to give that key a new icon (a file, the icon library, a screen capture, a drop; website
// icons and generated pictures arrive through its slots too), and the hand-over of the
// chosen picture to the key, which stores it in its scene and sends it to the device.
//
// Its members are split by concern: kxactionpropertyinspectorlabel.cpp (look, binding,
// mouse, menu), _sources.cpp (files, drops, grabs, loadPixmap), _webicon.cpp (the website
// icon chain), _capture.cpp (the screenshot tool).
class KXActionPropertyInspectorLabel : public QLabel
{
    Q_OBJECT

public:
    explicit KXActionPropertyInspectorLabel(QWidget *parent = nullptr);
    ~KXActionPropertyInspectorLabel() override;

    void setTrevixWidget(QWidget *window) { mainWindow = window; }
    void setActionCanvasLabel(KXActionCanvasLabel *key);
    KXActionCanvasLabel *getActionCanvasLabel() const;
    void SetCurrentStepLabel(QLabel *label) { stepLabel = label; }
    QLabel *GetCurrentStep() const { return stepLabel; }
    void setClickable(bool on) { clickable = on; }
    void changeToClickStyles();
    void changeToReleaseStyles();
    bool isOnClickStyles() const { return onClickStyles; }
    // Shows a picture as the preview: cut to the label's proportions, rounded.
    void setPixmap(const QPixmap &pixmap);
    void setMultiActionItemPixmap(const QPixmap &pixmap) { setPixmap(pixmap); }
    void setThisLabelSize(const QString &controller);

    void onUpdatePropertyInspectorPixmap(KXActionCanvasLabel *key, const QPixmap &pixmap);
    void onUpdatePropertyInspectorStep(int step);
    void onHotkeySwitchRadio(KXActionCanvasLabel *key, int index);

    // The largest picture taken from any source: bytes of a file or body, and pixels a side.
    static constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;
    static constexpr int kMaxPictureSide = 8192;
    // Bounds of the website icon chain.
    static constexpr int kMaxWebIconSteps = 8;
    static constexpr qint64 kMaxWebIconBodyBytes = 1024 * 1024;

    // Tests answer the modal parts instead of a user: the file dialog (parent, title, folder,
    // filter → chosen path) and the context menu (the built menu → the entry chosen).
    using FileChooser = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;
    using MenuRunner = std::function<QAction *(QMenu *)>;
    static void setFileChooser(FileChooser chooser);
    static void setMenuRunner(MenuRunner runner);
    // How long one website icon request may take (10 s); tests shorten it.
    static void setWebIconRequestTimeout(int milliseconds);
    // The program the screen capture starts (the screenshot tool beside the executable) and
    // the delay after minimising the window (250 ms); tests point them elsewhere.
    static void setScreenCaptureProgram(const QString &program);
    static QString screenCaptureProgram();
    static void setScreenCaptureDelay(int milliseconds);
    // The private folder the tool writes its picture into.
    static QString screenCaptureFolder();

    // Website icons are stored under names of their own, so a later address can tell the
    // site's icon (which a new site's icon replaces) from a picture the user chose (kept).
    static bool isWebsiteIconName(const QString &imageName);
    // True when the bound key shows a picture of the user's: neither its action's default
    // image nor a website icon.
    bool keyShowsUserIcon() const;
    // The host of an address with its port, when it names one ("127.0.0.1:8000").
    static QString hostWithPort(const QUrl &url);

    // Read-outs for tests.
    QNetworkAccessManager *webIconNetworkManager() const { return webIconManager; }

public slots:
    void tryToGetWebUrlIcon(const QString &webUrl, QString prePrefix, bool addIco);
    void tryToGetWebUrlIconUseLink(const QString &webUrl, QString prePrefix);
    void loadPixmap(const QPixmap &pixmap, const QString &format, bool isIconLibrary);
    void loadMotionGraph(const QString &motionGraphPath);
    void loadCustomImage(const QString &imagePath, bool isIconLibrary);
    void selectIconFromFile();
    void selectIconFromScreenShot();
    void showMenu();
    void startScreenCapture();
    void doubaoGenerateImageFeature();
    void resetToDefaultIcon();
    void printOnScreen(const QPixmap &doubaoPixmap);
    void showTrevixIconLibrary() { emit sigShowTrevixIconLibrary(); }

signals:
    void sigShowTrevixIconLibrary();
    void sigScreenshotCompleted();
    void sigHotkeySwitchRadio(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void changeStyles(bool pressed);
    void placeMenuButton();
    bool motionGraphsSupported() const;
    // A file chosen in the dialog or dropped: by its suffix, through the cropper.
    void takeChosenFile(const QString &file);
    // The file of a drag's data, empty when the drag names none.
    QString draggedFile(const QMimeData *mime) const;
    // One website icon step for the chain started on `key`; `steps` counts the steps so far.
    void startWebIconStep(const QString &url, const QString &prePrefix, bool pageStep, bool addIco, int steps);
    void onWebIconReply(QNetworkReply *reply, const QString &requested, const QString &prePrefix, bool pageStep,
                        int itemIndex, int steps);
    void decodeWebIcon(const QByteArray &body, const QString &urlText);
    // loadPixmap with a prefix for the stored file's name.
    void storePixmap(const QPixmap &pixmap, const QString &format, bool isIconLibrary, const QString &namePrefix);
    // Takes the tool's picture out of its output file; null when it left none that is sound.
    static QImage takeScreenCaptureOutput(const QString &path);

    QLabel *stepLabel = nullptr;
    QWidget *mainWindow = nullptr;
    QPointer<KXActionCanvasLabel> actionCanvasLabel;
    QPushButton *menuButton = nullptr;
    bool clickable = true;
    bool doubleClickPending = false;
    bool leftPressed = false;
    bool rightPressed = false;
    bool onClickStyles = false;
    QNetworkAccessManager *webIconManager = nullptr;
    douBaoAIFeaturePage *aiPage = nullptr;
    QString dragFilePath;
    // The key the running website icon chain was started for.
    QPointer<KXActionCanvasLabel> webIconKey;
};

// Runs a program as a child of `context` and reports its end through exactly one callback:
// success for exit code 0, cancel for exit code 2, failure for every other end (an error, a
// crash, or another exit code, reported as QProcess::UnknownError). Returns the process, or
// null when the context is null. Deleting the context first ends the process silently.
QObject *startScreenCaptureProcess(QObject *context, const QString &program, const QList<QString> &arguments,
                                   std::function<void()> onCaptureSucceeded,
                                   std::function<void(QProcess::ProcessError)> onCaptureFailed,
                                   std::function<void()> onCaptureCancelled);
