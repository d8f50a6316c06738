#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QWidget>

class QLineEdit;

// The network settings handed to a network device: MAC, IPv4 address, mask and gateway. Each
// field checks its text and shows a check icon; every edit is stored at once in
// "TrevixDeviceAddress.json" of the configuration folder, the only store (the settings upload
// of "Trevix[Fesko]" devices reads it too). A page of the settings window.
class KXDeviceAddress : public QWidget
{
    Q_OBJECT

public:
    explicit KXDeviceAddress(QWidget *parent = nullptr);

    static QString addressFilePath();
    // An empty document for a missing, unreadable or damaged file.
    static QJsonDocument getDeviceAddress();
    // Replaces the file as a whole (compact JSON); on failure the old file stays.
    static bool saveDeviceAddress(QJsonObject &object);
    static bool saveDeviceAddress(QJsonDocument &document);

    // The host's own hardware address and IPv4 address (127.0.0.1 when it has no other).
    static QString getMAC();
    static QString getIP();

    QLineEdit *macEdit() const { return m_mac; }
    QLineEdit *ipEdit() const { return m_ip; }
    QLineEdit *maskEdit() const { return m_mask; }
    QLineEdit *gatewayEdit() const { return m_gateway; }
    // Whether the field's check action shows the success icon.
    static bool showsSuccess(QLineEdit *edit);

public slots:
    void macChanged(const QString &macString);
    void ipChanged(const QString &ipString);
    void maskChanged(const QString &maskString);
    void gatewayChanged(const QString &gatewayString);

private:
    QLineEdit *addRow(class QVBoxLayout *layout, const QString &label, const QString &placeholder,
                      const QRegularExpression &input, const char *actionName, const QString &value);
    void edited(QLineEdit *edit, const char *key, const char *actionName, bool valid);
    bool isMac(const QString &text) const;
    bool isIPv4(const QString &text) const;

    QRegularExpression m_macColons;
    QRegularExpression m_macHyphens;
    QRegularExpression m_ipv4;
    QLineEdit *m_mac = nullptr;
    QLineEdit *m_ip = nullptr;
    QLineEdit *m_mask = nullptr;
    QLineEdit *m_gateway = nullptr;
};
