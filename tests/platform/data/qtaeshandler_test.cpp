/*
 * Checks how sign-in tokens are stored and read back through QtAESHandler, in both forms it can
 * return: text sealed with a key file, which starts with "gcm1:", and a fixed marker that stands
 * for an entry in the desktop keyring. The key-file tests encrypt first, which creates the key,
 * then damage, replace or loosen what lies at its path and look at the next decrypt or encrypt.
 * The keyring test starts its own session bus and keyring daemon and is skipped when they can't
 * run. The handler's settings are static and so shared by all tests in the process, which is why
 * they are set before each test and put back after it.
 */
#include "testenvironment.h"

#include "kxlibrary/qtaeshandler.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns the keyring off for each test, so encryptECB has to use the key file unless a test turns
// the keyring on again. TearDown also runs after a failed assertion or a skip, so the static
// settings don't leak into the next test.
class TokenStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QtAESHandler::setSecretServiceEnabled(false);
        QtAESHandler::setKeyFilePath(QString());
    }
    void TearDown() override
    {
        QtAESHandler::setSecretServiceEnabled(true);
        QtAESHandler::setKeyFilePath(QString());
    }
    // Follows links, as stat does. If the file is missing, info stays zeroed and the result is 0,
    // which fails a comparison with 0600.
    static mode_t modeOf(const QString &path)
    {
        struct stat info {};
        ::stat(QFile::encodeName(path).constData(), &info);
        // Drops the file type bits and keeps the permissions: a regular file's 0100600 becomes
        // 0600.
        return info.st_mode & 0777;
    }
};

TEST_F(TokenStoreTest, KeyFileFormRoundTripsAndHidesTheToken)
{
    // The last letter lies outside ASCII, so the round trip also shows that the text encoding
    // survives.
    const QString token = QStringLiteral("satoken-0123456789abcdef-ä");
    const QString stored = QtAESHandler::encryptECB(token);
    ASSERT_TRUE(stored.startsWith(QStringLiteral("gcm1:")));
    EXPECT_FALSE(stored.contains(QStringLiteral("satoken")));
    // Two stored forms of one token differ, so they can't be compared to find out whether the
    // token changed.
    EXPECT_NE(QtAESHandler::encryptECB(token), stored) << "a fresh nonce every time";
    EXPECT_EQ(QtAESHandler::decryptECB(stored), token);

    const QString keyFile = QtAESHandler::keyFilePath();
    EXPECT_TRUE(keyFile.startsWith(TestEnvironment::currentHome()));
    EXPECT_TRUE(keyFile.endsWith(QStringLiteral("/config/token.key")));
    EXPECT_EQ(QFileInfo(keyFile).size(), 32);
    EXPECT_EQ(modeOf(keyFile), mode_t(0600));
    // An empty token gives an empty string, not a sealed empty text.
    EXPECT_EQ(QtAESHandler::encryptECB(QString()), QString());
}

TEST_F(TokenStoreTest, AlteredForeignOrUnknownFormsGiveNothing)
{
    const QString stored = QtAESHandler::encryptECB(QStringLiteral("token"));
    // Skips the five characters of "gcm1:" to reach the Base64 part.
    QByteArray raw = QByteArray::fromBase64(stored.mid(5).toLatin1());
    // One bit of the middle byte is flipped after decoding, so the altered text is still valid
    // Base64 and has to be refused for its content, not its shape.
    raw[raw.size() / 2] = char(raw.at(raw.size() / 2) ^ 0x01);
    const QString altered = QStringLiteral("gcm1:") + QString::fromLatin1(raw.toBase64());

    // Cutting four characters removes one whole Base64 group, so the shortened text still decodes
    // but lacks its last bytes. The keyring marker gives nothing here because the fixture has
    // turned the keyring off.
    const QStringList bad = {altered, QStringLiteral("gcm1:"), QStringLiteral("gcm1:!!!not base64"),
                             QStringLiteral("token"), QString(), stored.left(stored.size() - 4),
                             QStringLiteral("secret-service:user-token")};
    for (const QString &form : bad)
        EXPECT_EQ(QtAESHandler::decryptECB(form), QString()) << form.toStdString();
    // The forms are told apart from other texts (an earlier record, a plain token) by shape.
    EXPECT_TRUE(QtAESHandler::isStoredForm(stored));
    // Only the shape counts: the marker is recognised even though decryptECB has just returned
    // nothing for it.
    EXPECT_TRUE(QtAESHandler::isStoredForm(QStringLiteral("secret-service:user-token")));
    EXPECT_FALSE(QtAESHandler::isStoredForm(QStringLiteral("token")));
    EXPECT_FALSE(QtAESHandler::isStoredForm(QString()));

    // Another installation's key cannot open it.
    ASSERT_TRUE(QFile::remove(QtAESHandler::keyFilePath()));
    // Called for its side effect: with the key file gone, sealing writes a new one, and the older
    // text no longer matches it.
    QtAESHandler::encryptECB(QStringLiteral("makes a new key"));
    EXPECT_EQ(QtAESHandler::decryptECB(stored), QString());
}

TEST_F(TokenStoreTest, KeyFileReadableByOthersIsTightenedAndADamagedKeyKeptAside)
{
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/keys/token.key");
    QtAESHandler::setKeyFilePath(path);
    const QString stored = QtAESHandler::encryptECB(QStringLiteral("t"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    // This read has to come before the mode check, because using the key is what narrows 0644 to
    // 0600.
    EXPECT_EQ(QtAESHandler::decryptECB(stored), QStringLiteral("t"));
    EXPECT_EQ(modeOf(path), mode_t(0600));

    QFile file(path);
    // Appending one byte makes 32 into 33, so the key has the wrong length although its first 32
    // bytes are still right.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("x");
    file.close();
    EXPECT_EQ(QtAESHandler::decryptECB(stored), QString());
    // The damaged key is never overwritten: it is kept aside, and signing in works again.
    const QString again = QtAESHandler::encryptECB(QStringLiteral("t"));
    EXPECT_EQ(QtAESHandler::decryptECB(again), QStringLiteral("t"));
    const QStringList aside = QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("token.key.damaged-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(QFileInfo(QFileInfo(path).absolutePath() + QLatin1Char('/') + aside.first()).size(), 33);
}

// Whatever lies at the key's path and is not a regular 32-byte file of this user counts as
// no key at all: it is set aside (never followed, never overwritten) and the next sign-in
// makes a fresh key, so a bad file can never block every sign-in.
TEST_F(TokenStoreTest, AKeyPathHoldingNoKeyIsSetAsideAndSignInWorksAgain)
{
    const QString folder = TestEnvironment::currentHome() + QStringLiteral("/keys");
    const QString path = folder + QStringLiteral("/token.key");
    const QString elsewhere = TestEnvironment::currentHome() + QStringLiteral("/elsewhere.key");
    // One way to occupy the key's path. make returns false if it couldn't set the obstacle up,
    // which ends the test instead of checking the wrong situation.
    struct Case
    {
        const char *label;
        std::function<bool()> make;
    };
    const QList<Case> cases = {
        {"33 bytes", [&] {
             TestEnvironment::writeFile(path, QByteArray(33, 'k'));
             return true;
         }},
        {"a folder", [&] { return QDir().mkpath(path + QStringLiteral("/inside")); }},
        {"a link to a good key", [&] {
             // The target has the right length, so being a link is the only thing that can
             // disqualify it.
             TestEnvironment::writeFile(elsewhere, QByteArray(32, 'e'));
             return QFile::link(elsewhere, path);
         }},
        {"a dangling link", [&] { return QFile::link(folder + QStringLiteral("/nowhere"), path); }},
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"another user's file", [&] {
             // Again 32 bytes, so only the owner is wrong.
             TestEnvironment::writeFile(path, QByteArray(32, 'o'));
             return ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
         }},
    };
    QtAESHandler::setKeyFilePath(path);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts with an empty folder; otherwise files set aside by an earlier case
        // would spoil the count of exactly one below. The link's target lies outside this folder
        // and so lasts until the check after the loop.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        if (QByteArrayView(c.label) == "another user's file" && ::geteuid() != 0) {
            continue; // only the superuser can give a file away
        }
        ASSERT_TRUE(c.make());

        // Reading a stored token finds no key: nobody is signed in, nothing is blocked.
        EXPECT_EQ(QtAESHandler::decryptECB(QStringLiteral("gcm1:AAAA")), QString());
        const QString stored = QtAESHandler::encryptECB(QStringLiteral("signed-in"));
        ASSERT_FALSE(stored.isEmpty()) << "the next sign-in makes a new key";
        EXPECT_EQ(QtAESHandler::decryptECB(stored), QStringLiteral("signed-in"));

        struct stat info {};
        // lstat looks at the path itself. With stat, a link still in place would pass as the
        // regular file it points to.
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_size, 32);
        EXPECT_EQ(info.st_uid, ::geteuid());
        EXPECT_EQ(info.st_mode & 0777, mode_t(0600));
        // The System filter is needed to list FIFOs and dangling links, and AllEntries to list the
        // folder; without them those cases would count zero.
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("token.key.damaged-*")}, QDir::AllEntries | QDir::System).size(), 1)
            << "what was there is kept aside";
    }
    EXPECT_EQ(TestEnvironment::readFile(elsewhere), QByteArray(32, 'e')) << "a link's target is never touched";
}

TEST_F(TokenStoreTest, EmptyOrShortKeyFileLeftByACrashIsReplaced)
{
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/keys/token.key");
    QtAESHandler::setKeyFilePath(path);
    // Lengths 0, 5 and 31 all fall short of the 32 bytes a key needs.
    for (const QByteArray &left : {QByteArray(), QByteArray(5, 'k'), QByteArray(31, 'k')}) {
        TestEnvironment::writeFile(path, left);
        const QString stored = QtAESHandler::encryptECB(QStringLiteral("after-crash"));
        ASSERT_FALSE(stored.isEmpty()) << left.size();
        EXPECT_EQ(QtAESHandler::decryptECB(stored), QStringLiteral("after-crash"));
        EXPECT_EQ(QFileInfo(path).size(), 32);
        EXPECT_EQ(modeOf(path), mode_t(0600));
        QFile::remove(path);
    }
    // No temporary of the key's writing is left beside it.
    QtAESHandler::encryptECB(QStringLiteral("t"));
    // The exact list also shows that the three short files were replaced without a damaged copy
    // being kept, unlike the 33-byte key in the tests above.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("token.key")});
}

TEST_F(TokenStoreTest, SealingWithAGivenKey)
{
    const QByteArray key(32, 'k');
    const QString sealed = QtAESHandler::sealWithKey(QStringLiteral("abc"), key);
    EXPECT_EQ(QtAESHandler::openWithKey(sealed, key), QStringLiteral("abc"));
    EXPECT_EQ(QtAESHandler::openWithKey(sealed, QByteArray(32, 'j')), QString());
    // A 16-byte key is refused with an empty result; it is neither padded nor used for a weaker
    // cipher.
    EXPECT_EQ(QtAESHandler::sealWithKey(QStringLiteral("abc"), QByteArray(16, 'k')), QString());
}

// A private session bus with its own unlocked GNOME Keyring, so the keyring path runs for
// real and never touches the user's own keyring.
class PrivateKeyring
{
public:
    // Returns false with the reason in why, so the caller can skip the test. The order is fixed:
    // the bus must print its address before the keyring daemon can be pointed at it, and the
    // daemon must own its bus name before a token is stored.
    bool start(QString *why)
    {
        for (const char *tool : {"dbus-daemon", "gnome-keyring-daemon", "gdbus"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                *why = QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
                return false;
            }
        }
        const QString runtime = TestEnvironment::currentHome() + QStringLiteral("/run");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // With --nofork the daemon stays a child of this process, so the destructor can end it.
        // The address goes to descriptor 1, standard output, where it is read below.
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted() || !m_bus.waitForReadyRead(20000)) {
            *why = QStringLiteral("no private session bus");
            return false;
        }
        const QByteArray address = m_bus.readLine().trimmed();
        // Null here means the variable was not set at all, and the destructor then unsets it
        // instead of leaving it empty.
        m_oldAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        // Set in this process too, because the handler runs here and not in a child.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_keyring.setProcessEnvironment(env);
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                        {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!m_keyring.waitForStarted()) {
            *why = QStringLiteral("the keyring daemon did not start");
            return false;
        }
        m_keyring.write("test-password");
        m_keyring.waitForBytesWritten(10000);
        // The daemon reads the password from standard input up to its end, so it unlocks only once
        // the channel is closed.
        m_keyring.closeWriteChannel();
        QProcess wait;
        wait.setProcessEnvironment(env);
        // Blocks until the secrets service has an owner on the bus. The tool gives up after 30
        // seconds, before the 40-second wait below, so a timeout shows up as its exit code.
        wait.start(QStringLiteral("gdbus"), {QStringLiteral("wait"), QStringLiteral("--session"), QStringLiteral("--timeout"),
                                             QStringLiteral("30"), QStringLiteral("org.freedesktop.secrets")});
        if (!wait.waitForFinished(40000) || wait.exitCode() != 0) {
            *why = QStringLiteral("the keyring daemon did not appear on the bus: ") + QString::fromLocal8Bit(m_keyring.readAllStandardError() + wait.readAllStandardError());
            return false;
        }
        return true;
    }
    // Also runs after a start that stopped halfway, hence the state check. The keyring goes first,
    // while its bus is still there.
    ~PrivateKeyring()
    {
        for (QProcess *process : {&m_keyring, &m_bus}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
        if (!m_bus.program().isEmpty()) {
            if (m_oldAddress.isNull())
                qunsetenv("DBUS_SESSION_BUS_ADDRESS");
            else
                qputenv("DBUS_SESSION_BUS_ADDRESS", m_oldAddress);
        }
    }

private:
    QProcess m_bus;
    QProcess m_keyring;
    QByteArray m_oldAddress;
};

TEST_F(TokenStoreTest, DesktopKeyringHoldsTheTokenWhenThereIsOne)
{
    PrivateKeyring keyring;
    QString why;
    if (!keyring.start(&why))
        GTEST_SKIP() << why.toStdString();
    QtAESHandler::setSecretServiceEnabled(true);
    const QString stored = QtAESHandler::encryptECB(QStringLiteral("keyring-token"));
    // The returned text is the same for every token; the token itself is in the keyring, so this
    // string alone can't restore it.
    EXPECT_EQ(stored, QStringLiteral("secret-service:user-token"));
    EXPECT_FALSE(QFile::exists(QtAESHandler::keyFilePath())) << "no key file is needed then";
    EXPECT_EQ(QtAESHandler::decryptECB(stored), QStringLiteral("keyring-token"));
    EXPECT_EQ(QtAESHandler::decryptECB(QtAESHandler::encryptECB(QStringLiteral("replaced"))), QStringLiteral("replaced"));
    QtAESHandler::forgetToken(stored);
    EXPECT_EQ(QtAESHandler::decryptECB(stored), QString());

    // One keyring per process (libsecret keeps its connection): the editions share it here.
    const QString home = TestEnvironment::currentHome();
    // The first two scopes differ only in edition, the first and third only in location. If either
    // part were ignored, two of them would share one entry.
    const struct Scope {
        QString edition, location;
    } scopes[] = {{QStringLiteral("TREVIX"), home + QStringLiteral("/a")},
                  {QStringLiteral("GRAVOS_DECK"), home + QStringLiteral("/a")},
                  {QStringLiteral("TREVIX"), home + QStringLiteral("/b")}};
    QStringList forms;
    // All three are stored before any is read, so an entry overwritten by a later scope would be
    // noticed.
    for (const Scope &scope : scopes) {
        QtAESHandler::setKeyringScope(scope.edition, scope.location);
        forms << QtAESHandler::encryptECB(QStringLiteral("token of %1 in %2").arg(scope.edition, scope.location));
    }
    EXPECT_EQ(forms, QStringList(3, QStringLiteral("secret-service:user-token"))) << "all three live in the keyring";
    for (int i = 0; i < 3; ++i) {
        // The forms are identical, so the scope set at the time of the call decides which token is
        // read or forgotten.
        QtAESHandler::setKeyringScope(scopes[i].edition, scopes[i].location);
        EXPECT_EQ(QtAESHandler::decryptECB(forms.at(i)),
                  QStringLiteral("token of %1 in %2").arg(scopes[i].edition, scopes[i].location));
    }
    // Signing out of one leaves the others signed in.
    QtAESHandler::setKeyringScope(scopes[1].edition, scopes[1].location);
    QtAESHandler::forgetToken(forms.at(1));
    EXPECT_EQ(QtAESHandler::decryptECB(forms.at(1)), QString());
    QtAESHandler::setKeyringScope(scopes[0].edition, scopes[0].location);
    EXPECT_FALSE(QtAESHandler::decryptECB(forms.at(0)).isEmpty());
    QtAESHandler::setKeyringScope(scopes[2].edition, scopes[2].location);
    EXPECT_FALSE(QtAESHandler::decryptECB(forms.at(2)).isEmpty());
    // TearDown doesn't reset the scope, so it is done here.
    QtAESHandler::setKeyringScope(QString(), QString());
}

} // namespace
