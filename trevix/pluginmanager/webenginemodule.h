#pragma once

#include <QColor>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QObject;
class QWidget;
class QtCefViewWidget;
class UpdateNotesView;

// What a page may do, set per view (the browser's own settings of the same names).
enum class WebPageAttribute {
    JavascriptEnabled,
    JavascriptCanAccessClipboard,
    JavascriptCanPaste,
    LocalContentCanAccessRemoteUrls,
    LocalContentCanAccessFileUrls,
    PlaybackRequiresUserGesture,
    ScreenCaptureEnabled,
    ErrorPageEnabled,
};

// One report of the main frame's loading.
struct WebLoading
{
    enum Status { Started, Stopped, Succeeded, Failed };
    Status status = Started;
    QUrl url;
    int errorCode = 0;
    QString errorString;
};

// The browser part of one QtCefViewWidget: a Qt WebEngine view the browser module makes and
// the widget holds. It reports to its widget through the widget's signals.
class WebViewEngine
{
public:
    virtual ~WebViewEngine() = default;
    virtual QWidget *widget() const = 0;
    virtual void load(const QUrl &url) = 0;
    // As load, and url() gives the address at once.
    virtual void setUrl(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    virtual void reload() = 0;
    virtual void setAttribute(WebPageAttribute attribute, bool on) = 0;
    virtual bool testAttribute(WebPageAttribute attribute) const = 0;
    virtual void runJavaScript(const QString &script, const std::function<void(const QVariant &)> &answer) = 0;
    // The object the page reaches under this name over the web channel.
    virtual void setBridgeObject(const QString &name, QObject *object) = 0;
    // Puts the web channel's script into the page before the page's own scripts run.
    virtual void addChannelScript() = 0;
    // The page counts as shown while its view is not: the browser runs its timers at the rate
    // the page asks, not the slowed rate of background pages. For pages that are a program
    // of their own and never shown (the plug-ins' hidden pages).
    virtual void keepRunningWhileHidden() = 0;
};

// Qt WebEngine and every view made with it live in a module of their own (trevix_webengine),
// loaded once the first window is shown or at once when a view is needed before that: the
// program does not pay for the browser's libraries before its window. Everything else reaches
// the browser through this interface.
class WebEngineModule
{
public:
    virtual ~WebEngineModule() = default;
    virtual WebViewEngine *createViewEngine(QtCefViewWidget *owner, const QColor &background) = 0;
    // User agent and "<data>/WebCache" on the default profile.
    virtual void configureDefaultProfile() = 0;
    // The software update window's release notes (trusting what the downloads trust).
    virtual UpdateNotesView *createNotesView(QWidget *parent) = 0;
    // The watcher of frozen and ended pages (CefHealthWatcher), owned by parent.
    virtual void startHealthWatcher(QObject *parent) = 0;

    // The module, loaded on the first call (after the browser's shared OpenGL context is
    // made); nullptr when it cannot be loaded, which is logged once: views then show a plain
    // message instead of their page.
    static WebEngineModule *instance();
    // Maps the module and its libraries on a worker thread (their initialisers run there), so
    // that instance() then only resolves and starts it on the GUI thread; instance() asked
    // for before the worker ends waits for it. Makes the shared OpenGL context first.
    static void loadInBackground();
    // A program that links the implementation (the test programs) installs it here; no
    // module is loaded then and no watcher started.
    static void install(WebEngineModule *linked);
};

// The module's entry point, looked up by name.
using WebEngineModuleEntry = WebEngineModule *(*)();
inline constexpr char kWebEngineModuleEntry[] = "trevixWebEngineModule";
