/*
 * Gives each test a numbered home folder below one temporary root, and keeps network connections
 * on this computer. The root, the current home and the counter are function-local statics, made at
 * first use and shared by the whole program. beginIsolatedTest moves the environment variables and
 * the stored home together, so currentHome agrees with HOME until a test changes the variable
 * itself. The file helpers report trouble as test failures and let the test run on.
 */
#include "testenvironment.h"

#include "loopbackenvironment.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

QTemporaryDir &programRoot()
{
    // QDir::tempPath() is read at the first call only, so a program that wants its own temporary
    // folder must set it before the first beginIsolatedTest.
    static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/trevix-test-XXXXXX"));
    return root;
}

QString &homeFolder()
{
    static QString home;
    return home;
}

int &testCounter()
{
    static int counter = 0;
    return counter;
}

void setVariable(const char *name, const QString &value)
{
    qputenv(name, QFile::encodeName(value));
}

QString sanitised(QString name)
{
    // "a/b c" becomes "a_b_c": no separator is left that could make a nested folder. Names that
    // end up equal are kept apart by the counter in front.
    for (QChar &c : name) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    }
    return name.left(80);
}

bool isLoopbackHost(const QString &host)
{
    // A query without a host name counts as local and goes direct.
    if (host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host.endsWith(QLatin1String(".localhost"), Qt::CaseInsensitive))
        return true;
    QString address = host;
    // QHostAddress does not parse the brackets of a URL's IPv6 host: "[::1]" has to become "::1".
    if (address.startsWith(QLatin1Char('[')) && address.endsWith(QLatin1Char(']')))
        address = address.mid(1, address.size() - 2);
    // Parses literal addresses without a lookup, so a name such as "example.org" gives a null
    // address and counts as remote.
    const QHostAddress parsed(address);
    return !parsed.isNull() && parsed.isLoopback();
}

class LoopbackOnlyProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        if (isLoopbackHost(query.peerHostName()))
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), TestEnvironment::kClosedLoopbackPort)};
    }
};

} // namespace

void TestEnvironment::keepConnectionsOnLoopback()
{
    // Qt takes ownership of the factory and deletes the one set before.
    QNetworkProxyFactory::setApplicationProxyFactory(new LoopbackOnlyProxyFactory);
    keepChildConnectionsOnLoopback();
}

void TestEnvironment::beginIsolatedTest(const QString &testName)
{
    // Counting starts at 1 and goes up with each call: "startup" gets "1_startup", the test after
    // it "2_Suite_Case". A repeated test therefore gets a new folder too.
    const QString home = programRoot().path() + QLatin1Char('/')
        + QString::number(++testCounter()) + QLatin1Char('_') + sanitised(testName);
    QDir().mkpath(home + QStringLiteral("/.local/share"));
    QDir().mkpath(home + QStringLiteral("/.config"));
    QDir().mkpath(home + QStringLiteral("/.cache"));
    QDir().mkpath(home + QStringLiteral("/Desktop"));
    setVariable("HOME", home);
    setVariable("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    setVariable("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    setVariable("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    homeFolder() = home;
}

QString TestEnvironment::currentHome()
{
    return homeFolder();
}

QString TestEnvironment::sourceDir()
{
    const QByteArray dir = qgetenv("TREVIX_TEST_SOURCE_DIR");
    return dir.isEmpty() ? QDir::currentPath() : QFile::decodeName(dir);
}

QString TestEnvironment::binaryDir()
{
    const QByteArray dir = qgetenv("TREVIX_TEST_BINARY_DIR");
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() : QFile::decodeName(dir);
}

QString TestEnvironment::fixturePath(const QString &relative)
{
    return sourceDir() + QStringLiteral("/tests/") + relative;
}

QString TestEnvironment::writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

void TestEnvironment::setModificationTime(const QString &path, qint64 secondsSinceEpoch)
{
    struct timespec times[2];
    times[0].tv_sec = secondsSinceEpoch; // access time
    // Whole seconds, so a later comparison meets no stray fraction.
    times[0].tv_nsec = 0;
    times[1] = times[0];
    if (utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        ADD_FAILURE() << "cannot set the modification time of " << path.toStdString();
}

QByteArray TestEnvironment::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TestEnvironment::processEventsUntil(const std::function<bool()> &condition, int timeoutMs)
{
    // A slow build (the sanitizers' run of scripts/test-asan.sh) gives every limit this factor;
    // the wait still ends as soon as its condition holds.
    static const int factor = qMax(1, qEnvironmentVariableIntValue("TREVIX_TEST_WAIT_FACTOR"));
    // Only a positive limit is multiplied: 200 ms with factor 5 waits up to 1000 ms, while -1 must
    // stay -1, which means no limit to QDeadlineTimer. The qint64 keeps the product from
    // overflowing an int.
    QDeadlineTimer deadline(timeoutMs > 0 ? qint64(timeoutMs) * factor : qint64(timeoutMs));
    // The condition comes before the deadline, so one that already holds succeeds even with a
    // limit of 0, and the last round of events is still looked at.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
