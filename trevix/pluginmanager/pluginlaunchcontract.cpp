#include "pluginmanager/pluginlaunchcontract.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace PluginLaunchContract {

namespace {

bool isInside(const QString &folderPath, const QString &path)
{
    const QString folder = QFileInfo(folderPath).canonicalFilePath();
    const QString target = QFileInfo(path).canonicalFilePath();
    if (folder.isEmpty() || target.isEmpty())
        return false;
    return target == folder || target.startsWith(folder + QLatin1Char('/'));
}

} // namespace

namespace {
QString codeFileName(const QJsonObject &manifest)
{
    const QString mac = manifest.value(QStringLiteral("CodePathMac")).toString();
    return mac.isEmpty() ? manifest.value(QStringLiteral("CodePath")).toString() : mac;
}
} // namespace

bool namesCode(const QJsonObject &manifest)
{
    return !codeFileName(manifest).isEmpty();
}

QString resolveCodePath(const QString &folderPath, const QJsonObject &manifest, QString *refusal)
{
    const QString relative = codeFileName(manifest);
    // No name is no code: the folder itself is no program to start.
    if (relative.isEmpty()) {
        if (refusal)
            *refusal = QStringLiteral("The manifest names no code file");
        return {};
    }
    QString candidate = QDir::toNativeSeparators(folderPath + QLatin1Char('/') + relative);
    if (!QFileInfo::exists(candidate)) {
        for (const char *suffix : {".html", ".app", ".js", ".mjs", ".cjs"}) {
            if (QFileInfo::exists(candidate + QLatin1String(suffix))) {
                candidate += QLatin1String(suffix);
                break;
            }
        }
    }
    if (!QFileInfo::exists(candidate)) {
        if (refusal)
            *refusal = QStringLiteral("Can't find the code path file");
        return {};
    }
    // A manifest names a file of its own folder; "../" or a link must not reach other code.
    if (!isInside(folderPath, candidate)) {
        if (refusal)
            *refusal = QStringLiteral("The code path leads out of the plugin folder");
        return {};
    }
    return candidate;
}

Kind kindOf(const QString &codePath)
{
    if (codePath.endsWith(QLatin1String(".html")))
        return Kind::Page;
    if (codePath.endsWith(QLatin1String(".js")) || codePath.endsWith(QLatin1String(".mjs"))
        || codePath.endsWith(QLatin1String(".cjs")))
        return Kind::Script;
    return Kind::Program;
}

QString nodeVersion(const QJsonObject &manifest)
{
    // The version becomes part of a program path: "../x" must not name another program.
    static const QRegularExpression versionText(QStringLiteral("^[0-9.]*$"));
    const QString version = manifest.value(QStringLiteral("Nodejs")).toObject().value(QStringLiteral("Version")).toString();
    return versionText.match(version).hasMatch() ? version : QString();
}

QString nodeDebugOption(const QJsonObject &manifest)
{
    // An inspector open to the network would let any host run code as the user.
    static const QRegularExpression loopbackInspector(
        QStringLiteral("^--inspect(-brk|-wait)?(=((127\\.0\\.0\\.1|localhost):)?[0-9]{1,5})?$"));
    const QString debug = manifest.value(QStringLiteral("Nodejs")).toObject().value(QStringLiteral("Debug")).toString();
    return loopbackInspector.match(debug).hasMatch() ? debug : QString();
}

QStringList registrationArguments(quint16 port, const QString &registrationId, const QString &info)
{
    return {QStringLiteral("-port"), QString::number(port),
            QStringLiteral("-pluginUUID"), registrationId,
            QStringLiteral("-registerEvent"), QStringLiteral("registerPlugin"),
            QStringLiteral("-info"), info};
}

QString escapedInfoText(const QJsonObject &info)
{
    QString text = QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact));
    text.replace(QLatin1Char('\''), QStringLiteral("\\u0027"));
    return text;
}

QString javaScriptString(const QString &text)
{
    // A JSON string is a JavaScript string literal; the two line separators JSON leaves raw
    // are escaped too.
    QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    literal = literal.mid(1, literal.size() - 2);
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    literal.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return literal;
}

bool usesBelmoraConnect(const QJsonObject &manifest)
{
    const QJsonValue apiVersion = manifest.value(QStringLiteral("APIVersion"));
    return apiVersion.isString() && !apiVersion.toString().isEmpty();
}

namespace {

QString literalList(const QStringList &arguments)
{
    QStringList literals;
    for (const QString &argument : arguments)
        literals << javaScriptString(argument);
    return literals.join(QLatin1Char(','));
}

} // namespace

QString callScript(const QString &function, const QStringList &arguments)
{
    return function + QLatin1Char('(') + literalList(arguments) + QLatin1Char(')');
}

QString ownConnectScript(const QStringList &arguments)
{
    // Only the names that match are read, so no other property's getter runs. A helper of the
    // page may carry such a name too (connectObsWebSocket(url)): the registration function
    // takes the four values, so the first that declares as many wins over the first of all.
    // The answer names the function called, empty when the page has none.
    return QStringLiteral("(function(){const found=[];for(const name of Object.getOwnPropertyNames(globalThis)){"
                          "if(name.startsWith('connect')&&name.endsWith('Socket')&&name!=='connectBelmoraKXSocket'"
                          "&&typeof globalThis[name]==='function')found.push(name);}"
                          "const chosen=found.find(name=>globalThis[name].length>=4)||found[0];"
                          "const answer={%1:chosen||''};if(chosen)globalThis[chosen](%2);return answer;})()")
        .arg(QLatin1String(kConnectAnswerKey), literalList(arguments));
}

void logConnectAnswer(const QString &page, const QVariant &answer)
{
    const QVariantMap map = answer.toMap();
    if (!map.contains(QLatin1String(kConnectAnswerKey)))
        return;
    const QString called = map.value(QLatin1String(kConnectAnswerKey)).toString();
    if (called.isEmpty())
        qWarning().noquote() << QStringLiteral("%1 has no connect function: it does not connect").arg(page);
    else
        qInfo().noquote() << QStringLiteral("%1 connects through %2").arg(page, called);
}

QString connectScript(const QJsonObject &manifest, quint16 port, const QString &registrationId, const QString &info)
{
    const QStringList arguments{QString::number(port), registrationId, QStringLiteral("registerPlugin"), info};
    return usesBelmoraConnect(manifest) ? callScript(QStringLiteral("connectBelmoraKXSocket"), arguments)
                                        : ownConnectScript(arguments);
}

} // namespace PluginLaunchContract

bool PluginLaunchContract::closeDescriptorsWithoutCloseOnExec(int first)
{
    // Only async-signal-safe calls here (the child of vfork): raw system calls, no allocation.
    // The child runs on a small stack of its own, so the listing's buffer is not on it; one
    // plug-in starts at a time (the process starter's thread). The listing's position is the
    // descriptor number, so closing while reading skips nothing.
    alignas(8) static char buffer[4096];
    const int listing = int(::syscall(SYS_openat, AT_FDCWD, "/proc/self/fd",
                                      O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing < 0)
        return false;
    for (;;) {
        const long bytes = ::syscall(SYS_getdents64, listing, buffer, sizeof(buffer));
        if (bytes <= 0)
            break;
        for (long offset = 0; offset < bytes;) {
            struct Entry
            {
                unsigned long long inode;
                long long next;
                unsigned short length;
                unsigned char type;
                char name[1];
            };
            const auto *entry = reinterpret_cast<const Entry *>(buffer + offset);
            offset += entry->length;
            int fd = 0;
            bool number = entry->name[0] != '\0';
            for (const char *c = entry->name; *c && number; ++c) {
                number = *c >= '0' && *c <= '9' && fd < 100000000;
                fd = fd * 10 + (*c - '0');
            }
            if (!number || fd < first || fd == listing)
                continue;
            const int flags = ::fcntl(fd, F_GETFD);
            if (flags >= 0 && !(flags & FD_CLOEXEC))
                ::close(fd);
        }
    }
    ::close(listing);
    return true;
}

void PluginLaunchContract::closeInheritedDescriptors()
{
    closeDescriptorsWithoutCloseOnExec(3);
    // Whatever the walk could not see (no /proc) goes at exec: close_range marks the whole
    // range at once (Linux 5.11); older kernels get every descriptor below the limit marked
    // one by one.
    constexpr unsigned int kCloseRangeCloexec = 1U << 2;
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, 3U, ~0U, kCloseRangeCloexec) == 0)
        return;
#endif
    rlimit limit{};
    const long last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                          ? long(limit.rlim_cur)
                          : 65536L;
    for (long fd = 3; fd < last; ++fd) {
        const int flags = ::fcntl(int(fd), F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            ::fcntl(int(fd), F_SETFD, flags | FD_CLOEXEC);
    }
}

void PluginLaunchContract::endWithParent(long parent)
{
    // Raw system calls only, as above.
    ::syscall(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
    if (::syscall(SYS_getppid) != parent)
        ::syscall(SYS_exit_group, 127);
}

QString PluginLaunchContract::signalName(int signal)
{
    const char *name = ::sigabbrev_np(signal);
    return name ? QStringLiteral("SIG") + QLatin1String(name) : QStringLiteral("signal %1").arg(signal);
}
