#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Every test runs with its own HOME and XDG folders, so the application data location,
// the settings store and all caches are fresh and never the user's own.
namespace TestEnvironment {

// Points HOME and the XDG folders at a new empty folder below the program's temporary root.
void beginIsolatedTest(const QString &testName);

// The folder the current test's HOME points at.
QString currentHome();

// The source tree (for fixtures) and the build tree (for helper programs).
QString sourceDir();
QString binaryDir();

// Folder of fixtures for a test area: <source>/tests/<relative>.
QString fixturePath(const QString &relative);

// Writes content to path, making the folders above it first; a file that cannot be written
// fails the current test. Returns the path.
QString writeFile(const QString &path, const QByteArray &content);

// Sets the modification time of a file or folder (folders cannot be opened for
// QFile::setFileTime); a failure fails the current test.
void setModificationTime(const QString &path, qint64 secondsSinceEpoch);

// The whole content of the file at path; empty when it cannot be read.
QByteArray readFile(const QString &path);

// Sends every connection of the code under test to a host other than this computer to a
// closed loopback port, where it fails at once: no name is looked up and no packet leaves
// the machine. Child processes get the same through the proxy environment variables. The
// test main calls it; a test that sets an application proxy of its own calls it again after.
void keepConnectionsOnLoopback();

// Runs the event loop until the condition holds; false when timeoutMs passes first (times
// TREVIX_TEST_WAIT_FACTOR when set: the sanitizers' run is several times slower).
bool processEventsUntil(const std::function<bool()> &condition, int timeoutMs);

} // namespace TestEnvironment
