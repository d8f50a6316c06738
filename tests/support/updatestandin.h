#pragma once

// The update server on loopback https: "/update.json" (the update or firmware information,
// settable), "/notes.html", "/package.deb" (settable, optionally stalled) and a count of
// the information requests; plus the test's answers to message boxes.

#include "httpsstandin.h"
#include "kxlibrary/custommessagebox.h"
#include "store/download/downloader.h"

#include <QCryptographicHash>
#include <QSslCertificate>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

class UpdateStandIn
{
public:
    UpdateStandIn()
    {
        Downloader::setTrustedCertificates(QSslCertificate::fromPath(HttpsStandIn::certificatePath()));
        m_https.server().Get("/update.json", [this](const httplib::Request &, httplib::Response &response) {
            ++informationRequests;
            std::lock_guard lock(m_mutex);
            response.set_content(m_information, "application/json");
        });
        m_https.server().Get("/notes.html", [](const httplib::Request &, httplib::Response &response) {
            response.set_content("<html><body><h2>What is new</h2><ul><li>Faster key images</li>"
                                 "<li>Firmware check per device</li></ul></body></html>",
                                 "text/html");
        });
        m_https.server().Get("/package.deb", [this](const httplib::Request &, httplib::Response &response) {
            std::string body;
            {
                std::lock_guard lock(m_mutex);
                body = m_package;
            }
            if (stallPackage) {
                response.set_content_provider(body.size(), "application/octet-stream",
                                              [this, body](size_t offset, size_t, httplib::DataSink &sink) {
                                                  if (offset == 0)
                                                      return sink.write(body.data(), 16);
                                                  while (!m_release)
                                                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                                  return false;
                                              });
                return;
            }
            response.set_content(body, "application/octet-stream");
        });
        m_https.start();
    }
    ~UpdateStandIn()
    {
        m_release = true;
        m_https.stop();
        Downloader::setTrustedCertificates({});
    }

    QString url(const char *path) const { return m_https.base() + QString::fromLatin1(path); }
    void setInformation(const QByteArray &json)
    {
        std::lock_guard lock(m_mutex);
        m_information = json.toStdString();
    }
    void setPackage(const QByteArray &bytes)
    {
        std::lock_guard lock(m_mutex);
        m_package = bytes.toStdString();
    }
    static QString sha256(const QByteArray &bytes)
    {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

    std::atomic<int> informationRequests{0};
    std::atomic<bool> stallPackage{false};

private:
    HttpsStandIn m_https;
    std::mutex m_mutex;
    std::string m_information = "{}";
    std::string m_package;
    std::atomic<bool> m_release{false};
};

// Every message box is answered with the given button and its text kept.
class MessageLog
{
public:
    explicit MessageLog(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        CustomMessageBox::setAnswerer([this, answer](const CustomMessageBox::Request &request) {
            texts << request.text;
            kinds << request.kind;
            return answer;
        });
    }
    ~MessageLog() { CustomMessageBox::setAnswerer(nullptr); }

    QStringList texts;
    QList<CustomMessageBox::Kind> kinds;
};
