#pragma once

#include <QString>
#include <QList>
#include <QStringList>

#include <chrono>

// How the embedded browser is brought up: what must be in the environment before the
// application object exists (remote debugging when the user asks for it, Chromium switches,
// the sandbox), and the default profile's user agent and cache folder afterwards.
namespace WebEngineStartup {

inline constexpr quint16 kRemoteDebuggingPort = 23519;

// The Chromium switches Trevix runs with, as "--name" or "--name=value". Switches that
// would switch off the browser's protections (web security, insecure content, automatic
// camera, microphone and screen grants, DevTools origins) are not among them: plug-in
// pages get what they need through page settings and the permission policy of the view.
QStringList chromiumSwitches(bool pluginSharedRenderer);

// Sets QTWEBENGINE_REMOTE_DEBUGGING (127.0.0.1:kRemoteDebuggingPort) only while plug-in
// debugging is on in the settings, and removes it otherwise; QTWEBENGINE_CHROMIUM_FLAGS
// (after what the user has there already) and, only when running as root, where Chromium's
// sandbox cannot start, QTWEBENGINE_DISABLE_SANDBOX. Call before the application object is
// made.
void prepareEnvironment();

// Qt WebEngine's start routine (and, with Qt::AA_ShareOpenGLContexts, the application object
// itself) makes the OpenGL context the pages share while the application object is made,
// unless one is set already; with Mesa that loads its LLVM, a large part of a start. Nothing
// before the window draws with it: before the application object, deferSharedContext sets
// the attribute and a stand-in (never made) that both find; right after the application
// object dropSharedContextStandIn takes it away, and makeSharedContext makes the real one
// once the window is shown.
void deferSharedContext();
void dropSharedContextStandIn();
// The context every page shares (made current nowhere), once; before the first profile or view,
// since the browser engine takes it when it starts. False when the platform has no OpenGL:
// pages then draw without the GPU.
bool makeSharedContext();

// User agent and "<data>/WebCache" on the default profile, once, after the shared context and
// with the browser module loaded (WebEngineModule): the program does it once its window is
// shown, or the first browser view before that, so the browser engine starts with the first
// page and not with the program.
void configureDefaultProfile();

QString userAgent();

// Ends the browser's helper processes (QtWebEngineProcess: zygotes, renderers, the GPU
// process) that this process started, before the program starts itself again: the old
// instance must not leave them running behind it. Asks them to end, waits up to the given
// time, then ends the rest for good; returns how many were still running at the end (0).
int endBrowserProcesses(std::chrono::milliseconds wait = std::chrono::milliseconds(2000));
// The helper processes below this process that are running now.
QList<qint64> browserProcesses();

// The background of every page view, by edition.
QString cefBackgroundColor();

} // namespace WebEngineStartup
