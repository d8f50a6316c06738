#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;

// The AI image page: the user's own Access Key ID and Secret Access Key, three models with
// their parameter forms, Generate (a signed HTTPS POST to the image service), the result and
// "confirm", which hands the picture to the key icon editor.
//
// The service host is the setting "AIImageService/Host" (host or host:port, HTTPS only;
// empty: the page is not offered). The keys stay in the page: they are never logged or
// stored. The parameter forms are the painting forms (PaintingForms::create), or what a
// test's factory makes; the page reads them by object name, and a form's chosen picture is
// its property "pictureText" (base64 of the picture's PNG bytes).
class douBaoAIFeaturePage : public QWidget
{
    Q_OBJECT

public:
    explicit douBaoAIFeaturePage(QWidget *parent = nullptr);
    ~douBaoAIFeaturePage() override;

    // The settings key of the service host, and whether it holds a usable host.
    static QString hostSettingKey() { return QStringLiteral("AIImageService/Host"); }
    static QString serviceHost();
    static bool isServiceConfigured();

    // Makes the form of each model: the object name ("commonI2IWidgetObj",
    // "commonT2IWidgetObj", "seedEditWidgetObj") and the parent. Without a factory each form
    // is the painting form of that name.
    using FormFactory = std::function<QWidget *(const QString &objectName, QWidget *parent)>;
    static void setFormFactory(FormFactory factory);
    // Tests shorten the waits and fix the clock.
    static void setTimeouts(int generationMilliseconds, int progressMilliseconds);
    static void setClock(std::function<QDateTime()> clock);

    QPixmap getDoubaoImageData() const { return m_result; }
    QString hashSha256(const QString &text) const;
    QByteArray hmacSha256(const QByteArray &key, const QByteArray &message) const;
    QJsonObject parseJsonFromResponse(const QString &text) const;

    // The request's members for the current form, as a JSON object.
    QJsonObject requestBody() const;
    // requestBody() as the text sent: Qt's JSON writer for every value, the members in the
    // service's order and its decimals with one digit after the point.
    QByteArray buildRequestBody() const;
    // The signed request for a body (the canonical strings of the service's signature).
    QNetworkRequest buildSignedRequest(const QByteArray &body, const QString &accessKeyId, const QString &secretKey,
                                       const QDateTime &utcNow, QString *canonicalRequest = nullptr) const;

    QPushButton *generateButton() const { return m_generate; }
    QPushButton *confirmButton() const { return m_confirm; }
    QProgressBar *progressBar() const { return m_progress; }
    QStackedWidget *formStack() const { return m_forms; }
    bool isBusy() const { return !m_reply.isNull(); }

    // The largest picture taken from an answer (bytes of a download or of decoded base64).
    static constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

public slots:
    void onGenerateClicked();
    void loadImage();
    void onOpenFileButtonClicked();
    void getPictureFromUrl();
    void onConfirmBtnClicked();
    void modelWidgetChanged();
    void updateProgressBar();
    void hideProgressBar();

signals:
    void confirmBtnClicked(const QPixmap &picture);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void cancelGeneration();
    void trackReply(QNetworkReply *reply, bool pictureDownload);
    void finishGeneration(bool success);
    void showInLabel(const QPixmap &pixmap);
    void stopBusy();
    QWidget *currentForm() const;
    void chooseModel(const QString &name);

    QPixmap m_result;
    QJsonArray m_imageUrls;
    QJsonArray m_base64Images;
    QString m_reqKey;
    QString m_action;
    QStringList m_images;
    const QString m_service = QStringLiteral("cv");
    const QString m_version = QStringLiteral("2022-08-31");
    const QString m_region = QStringLiteral("cn-north-1");
    const QString m_contentType = QStringLiteral("application/json");
    QString m_host;
    QPointer<QNetworkReply> m_reply;
    QNetworkAccessManager *m_network = nullptr;
    QTimer *m_progressTimer = nullptr;
    QTimer *m_timeout = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_generate = nullptr;
    QPushButton *m_confirm = nullptr;
    QStackedWidget *m_forms = nullptr;
    QWidget *m_i2i = nullptr;
    QWidget *m_t2i = nullptr;
    QWidget *m_seedEdit = nullptr;
    QLabel *m_resultLabel = nullptr;
};
