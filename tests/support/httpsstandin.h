/*
 * Runs an httplib TLS server on a background thread, with a certificate and key that are made on
 * first use and shared by all instances. A test begins with the macro, which skips it when there
 * is no certificate and otherwise hands the certificate to the client. Constructing the object
 * already binds a port; handlers are then added through server(), and start() returns once the
 * server is running. The destructor stops it.
 */
#pragma once

// An HTTPS server on loopback for the account client's tests. Its certificate (for
// 127.0.0.1, its own authority) is made with openssl once per test program and trusted by
// the client through KXHttpRequest::setTrustedCertificates.

#include "account/kxhttprequest.h"

#include <QProcess>
#include <QSslCertificate>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <httplib.h>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

class HttpsStandIn
{
public:
    // The certificate and key files; empty when openssl is missing or failed.
    static QString certificatePath() { return material().cert; }
    static QString keyPath() { return material().key; }
    static bool available() { return !material().cert.isEmpty(); }
    static void trust() { KXHttpRequest::setTrustedCertificates(QSslCertificate::fromPath(certificatePath())); }

    HttpsStandIn()
        : m_server(std::make_unique<httplib::SSLServer>(certificatePath().toUtf8().constData(),
                                                        keyPath().toUtf8().constData()))
    {
        // Binding before start() makes the port known early, so base() can be used while handlers
        // are being set up.
        m_port = m_server->bind_to_any_port("127.0.0.1");
    }
    ~HttpsStandIn() { stop(); }

    httplib::SSLServer &server() { return *m_server; }
    int port() const { return m_port; }
    QString base() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_port); }

    void start()
    {
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // httplib's stop() acts only on a running server: a stop() that came earlier would leave
        // join() waiting.
        while (!m_server->is_running())
            std::this_thread::yield();
    }
    void stop()
    {
        // Not joinable before start() or after an earlier stop(), so the destructor can call this
        // again.
        if (m_thread.joinable()) {
            m_server->stop();
            m_thread.join();
        }
    }

private:
    struct Material
    {
        // Owns the folder, so both files stay on disk as long as the static object lives.
        QTemporaryDir dir;
        QString cert, key;
    };
    static Material &material()
    {
        // Runs once, on the first call; a failure is kept too, and openssl is not tried again.
        static Material made = [] {
            Material m;
            if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty() || !m.dir.isValid())
                return m;
            const QString cert = m.dir.filePath(QStringLiteral("cert.pem"));
            const QString key = m.dir.filePath(QStringLiteral("key.pem"));
            QProcess openssl;
            // The key is left unencrypted (-nodes) so that the server loads it without a
            // passphrase; the alternative name holds the IP address that the client compares with
            // the URL's host.
            openssl.start(QStringLiteral("openssl"),
                          {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                           QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
                           QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("1"),
                           QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                           QStringLiteral("subjectAltName=IP:127.0.0.1")});
            if (openssl.waitForFinished(60000) && openssl.exitCode() == 0) {
                m.cert = cert;
                m.key = key;
            }
            return m;
        }();
        return made;
    }

    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = 0;
};

// GTEST_SKIP returns from the function it stands in, so this belongs in the test body or SetUp,
// not in a helper.
#define REQUIRE_HTTPS_STAND_IN()                                                                                  \
    do {                                                                                                         \
        if (!HttpsStandIn::available())                                                                          \
            GTEST_SKIP() << "openssl is needed to make the test certificate";                                    \
        HttpsStandIn::trust();                                                                                   \
    } while (false)
