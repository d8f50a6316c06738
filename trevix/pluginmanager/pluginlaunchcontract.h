#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// The launch contract every plug-in relies on, as plain functions: which code file runs, how
// it is started, and the four registration values it is given.
namespace PluginLaunchContract {

enum class Kind { Page, Script, Program };

// The code file named by "CodePathMac" (when not empty) or "CodePath", trying the suffixes
// ".html", ".app", ".js", ".mjs" and ".cjs" when the name itself does not exist. Empty when
// nothing exists, when the manifest names no file, or when the file lies outside the plug-in folder (a ".." or a link
// leading out); *refusal then says why.
QString resolveCodePath(const QString &folderPath, const QJsonObject &manifest, QString *refusal = nullptr);
// Whether the manifest names a code file at all (a built-in plug-in whose actions Trevix
// serves itself names none).
bool namesCode(const QJsonObject &manifest);
Kind kindOf(const QString &codePath);

// The Node.js version a manifest asks for: digits and dots only, else none (empty).
QString nodeVersion(const QJsonObject &manifest);
// The manifest's "Debug" option for Node.js when it opens the inspector on the loopback
// interface only ("--inspect", "--inspect-brk", "--inspect-wait", optionally "=[127.0.0.1:]port");
// empty for anything else.
QString nodeDebugOption(const QJsonObject &manifest);

// "-port <port> -pluginUUID <id> -registerEvent registerPlugin -info <info>".
QStringList registrationArguments(quint16 port, const QString &registrationId, const QString &info);

// The registration information as compact JSON with every "'" written "\u0027".
QString escapedInfoText(const QJsonObject &info);
// A JavaScript string literal whose value is exactly the text.
QString javaScriptString(const QString &text);
// Whether a manifest's "APIVersion" is a non-empty string: its pages register through
// connectBelmoraKXSocket, the others through a connect function of their own.
bool usesBelmoraConnect(const QJsonObject &manifest);
// A script that calls the named page function with the texts, each a string literal.
QString callScript(const QString &function, const QStringList &arguments);
// A script that calls the page's own connect function with the texts, each a string literal:
// of the functions on the page's global object whose names begin with "connect" and end with
// "Socket" (not connectBelmoraKXSocket), the first that declares at least four parameters,
// else the first of them. A page without one is left alone. The script's value names the
// function it called (under kConnectAnswerKey); logConnectAnswer writes it to the log.
inline constexpr char kConnectAnswerKey[] = "trevixConnectFunction";
QString ownConnectScript(const QStringList &arguments);
// Logs which connect function the page (described for the log: "The page of <folder>") was
// registered through, or that it has none, from the value of ownConnectScript; other values
// are left alone.
void logConnectAnswer(const QString &page, const QVariant &answer);
// The call that makes an HTML plug-in register with its port, id, "registerPlugin" and
// information: connectBelmoraKXSocket when usesBelmoraConnect, else the page's own connect function.
QString connectScript(const QJsonObject &manifest, quint16 port, const QString &registrationId, const QString &info);

// Run in the child between fork and exec, so the plug-in starts with standard input, output
// and error only: every descriptor above standard error that exec would hand over is closed
// (a walk of /proc/self/fd), and the rest are marked close-on-exec (close_range, else one
// by one). The only descriptors left open until exec are close-on-exec ones, among them the
// pipe through which the process starter hears that a program could not start.
void closeInheritedDescriptors();
// Run in the child too: the plug-in is killed when the thread of Trevix that started it ends,
// whatever ends it (a crash, a kill), so no plug-in outlives Trevix; a child whose parent
// (the process `parent`) is already gone ends at once.
void endWithParent(long parent);
// "SIGSEGV" for 11 and so on; "signal <n>" for a number without a name.
QString signalName(int signal);
// The walk alone: the descriptors from `first` up that are not close-on-exec are closed, as
// /proc/self/fd lists them. False when the listing cannot be read.
bool closeDescriptorsWithoutCloseOnExec(int first);

} // namespace PluginLaunchContract
