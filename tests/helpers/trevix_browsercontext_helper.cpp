// Starts as Trevix does with the browser's shared OpenGL context deferred (with "--not-deferred"
// as Qt WebEngine does by itself), and reports on
// standard output, one "<name> <value>" a line:
//   application-context 0|1   a shared context exists once the application object is made
//   application-driver 0|1    an OpenGL driver (Mesa's DRI or LLVM) is loaded by then
//   window-driver 0|1         ... once a plain window is shown
//   made 0|1                  makeSharedContext made a valid context
//   attribute 0|1             Qt::AA_ShareOpenGLContexts is on
//   gl <type>                 the OpenGL the browser engine chose ("desktop", "disabled", ...)
//   loaded 0|1                a page loaded in a browser view made after it
//   drawn 0|1                 the view shows the page's colour
//   warning <text>            each warning and critical message
#include "pluginmanager/qtcefviewwidget.h"
#include "pluginmanager/webenginestartup.h"
#include "webengine/webengineview.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {

QString g_glType;

void report(const char *name, const QString &value)
{
    std::printf("%s %s\n", name, value.toUtf8().constData());
    std::fflush(stdout);
}

void report(const char *name, bool value)
{
    report(name, QString::number(value ? 1 : 0));
}

void onMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    const int at = text.indexOf(QLatin1String("GL Type: "));
    if (at >= 0)
        g_glType = text.mid(at + 9).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (type == QtWarningMsg || type == QtCriticalMsg)
        report("warning", QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

bool driverLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = maps.readAll();
    return text.contains("_dri.so") || text.contains("libLLVM") || text.contains("libgallium");
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(onMessage);
    const bool deferred = !(argc > 1 && qstrcmp(argv[1], "--not-deferred") == 0);
    if (deferred)
        WebEngineStartup::deferSharedContext();
    QApplication app(argc, argv);
    if (deferred)
        WebEngineStartup::dropSharedContextStandIn();
    report("application-context", qt_gl_global_share_context() != nullptr);
    report("application-driver", driverLoaded());

    QWidget window;
    window.resize(240, 160);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 10000))
        return 2;
    report("window-driver", driverLoaded());

    report("made", WebEngineStartup::makeSharedContext());
    report("attribute", QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    auto *view = new QtCefViewWidget(QString(), nullptr, &window);
    view->setGeometry(0, 0, 240, 160);
    view->show();
    QSignalSpy loaded(view, &QtCefViewWidget::sigLoadFinished);
    QWidget *browser = view->browserView();
    if (!browser)
        return 3;
    WebEngineViewEngine::viewOf(view)->setHtml(QStringLiteral("<html><body style='margin:0;background:#00ff00'></body></html>"));
    const bool pageLoaded = loaded.wait(30000) && loaded.first().first().toBool();
    report("loaded", pageLoaded);
    // Compositing follows the load: the page's colour reaches the widget a few frames later.
    const bool drawn = pageLoaded && QTest::qWaitFor([browser] {
        const QImage image = browser->grab().toImage();
        return !image.isNull() && image.pixelColor(image.width() / 2, image.height() / 2) == QColor(0, 255, 0);
    }, 15000);
    report("gl", g_glType);
    report("drawn", drawn);
    delete view;
    return 0;
}
