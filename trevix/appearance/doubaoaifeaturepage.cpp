/*
 * Turns the chosen model's form into a signed JSON request and the answer into a picture.
 * chooseModel fixes the request key, action and form; onGenerateClicked then builds the body,
 * signs those bytes, posts them and starts the timers. trackReply leads to loadImage, which
 * decodes an embedded picture or starts a second request that ends in getPictureFromUrl. m_reply
 * marks the one request in flight: the handlers ignore other replies, and cancelGeneration clears
 * it on timeout, close, confirm and destruction. The finished picture waits in m_result until
 * onConfirmBtnClicked emits it.
 */
#include "appearance/doubaoaifeaturepage.h"

#include "appearance/imagecropperdialog.h"
#include "appearance/paintingforms.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "kxlibrary/custommessagebox.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// One row per model button. The button text is also the key that chooseModel looks up, and form is
// the object name under which the form is created.
struct Model
{
    const char *button;
    const char *reqKey;
    const char *action;
    const char *form;
};

// The row number doubles as the page index in m_forms, so the order here must match the order of
// the makeForm calls. Two rows share an action, so only reqKey tells them apart.
const Model kModels[] = {
    {"commonXLpro", "i2i_xl_sft", "Img2ImgXLSft", "commonI2IWidgetObj"},
    {"common2L", "high_aes_general_v20_L", "CVProcess", "commonT2IWidgetObj"},
    {"seedEdit", "byteedit_v2.0", "CVProcess", "seedEditWidgetObj"},
};

// These names must list the header lines of the canonical request in the same order and in lower
// case, since the signature covers both.
const QString kSignedHeaders = QStringLiteral("content-type;host;x-content-sha256;x-date");
// An answer carries at most one picture as base64 (16 MiB of bytes), with room for the rest.
constexpr qint64 kMaxAnswerBytes = 24 * 1024 * 1024;

// A static inside a function exists from its first use, so the setters also work during static
// initialisation.
douBaoAIFeaturePage::FormFactory &formFactory()
{
    static douBaoAIFeaturePage::FormFactory factory;
    return factory;
}

int &generationTimeout()
{
    static int milliseconds = 180000;
    return milliseconds;
}

int &progressInterval()
{
    static int milliseconds = 1500;
    return milliseconds;
}

// Empty means the system's UTC time; a function set here makes the signature's time stamp
// predictable.
std::function<QDateTime()> &requestClock()
{
    static std::function<QDateTime()> now;
    return now;
}

// The lookup goes through nested widgets too. A null form or a missing field gives an empty text,
// and the helpers below likewise give 0, 0.0 or false, so a form may leave fields out.
QString text(const QWidget *form, const char *name)
{
    const auto *edit = form ? form->findChild<QLineEdit *>(QLatin1String(name)) : nullptr;
    return edit ? edit->text() : QString();
}

int intValue(const QWidget *form, const char *name)
{
    const auto *box = form ? form->findChild<QSpinBox *>(QLatin1String(name)) : nullptr;
    return box ? box->value() : 0;
}

double doubleValue(const QWidget *form, const char *name)
{
    const auto *box = form ? form->findChild<QDoubleSpinBox *>(QLatin1String(name)) : nullptr;
    return box ? box->value() : 0.0;
}

bool checked(const QWidget *form, const char *name)
{
    const auto *box = form ? form->findChild<QCheckBox *>(QLatin1String(name)) : nullptr;
    return box && box->isChecked();
}

// JSON text of one value, escaped by Qt's JSON writer.
QByteArray jsonValue(const QJsonValue &value)
{
    // QJsonDocument holds only an array or an object, so the value is wrapped in an array and the
    // brackets are cut off again: ["depth"] becomes "depth", with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// The service's order of the body's members, nested ones included; others would follow
// alphabetically.
const char *const kMemberOrder[] = {"req_key", "binary_data_base64", "prompt", "req_schedule_conf", "seed",
                                    "ddim_steps", "scale", "controlnet_args", "style_reference_args", "return_url",
                                    "type", "strength", "id_weight", "style_weight", "binary_data_index"};
// The members written as decimals with one digit after the point (a whole value stays "7.0").
const char *const kOneDecimalMembers[] = {"scale", "strength", "id_weight", "style_weight"};

// The rank is the position in kMemberOrder: "req_key" gives 0 and "prompt" gives 2. Unknown keys
// share the rank after the last entry and so sort behind the known ones.
int memberRank(const QString &key)
{
    for (int i = 0; i < int(std::size(kMemberOrder)); ++i) {
        if (key == QLatin1String(kMemberOrder[i]))
            return i;
    }
    return int(std::size(kMemberOrder));
}

bool isOneDecimal(const QString &key)
{
    return std::any_of(std::begin(kOneDecimalMembers), std::end(kOneDecimalMembers),
                       [&key](const char *name) { return key == QLatin1String(name); });
}

// The detour through float decides ties: 0.45 as a float is slightly below 0.45 and gives 0.4,
// while the double is slightly above and would give 0.5.
double roundedToOneDecimal(double value) { return QByteArray::number(float(value), 'f', 1).toDouble(); }

// Qt's writer for every key, string, array and number; only the order of the members and the
// one-decimal form of the decimals are ours.
void writeJson(QByteArray &out, const QJsonValue &value, const QString &key = QString())
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        QStringList keys = object.keys();
        // keys() comes sorted alphabetically, and the stable sort keeps that order among keys of
        // equal rank.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const QString &a, const QString &b) { return memberRank(a) < memberRank(b); });
        out += '{';
        for (int i = 0; i < keys.size(); ++i) {
            if (i)
                out += ',';
            out += jsonValue(keys.at(i)) + ':';
            writeJson(out, object.value(keys.at(i)), keys.at(i));
        }
        out += '}';
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        out += '[';
        for (int i = 0; i < array.size(); ++i) {
            if (i)
                out += ',';
            // Elements are written without a key, so a bare number in an array never gets the
            // one-decimal form. An object in an array still does for its own members, such as
            // strength inside controlnet_args.
            writeJson(out, array.at(i));
        }
        out += ']';
    } else if (value.isDouble() && isOneDecimal(key)) {
        // Qt's writer would shorten 7.0 to 7, so these members bypass it.
        out += QByteArray::number(value.toDouble(), 'f', 1);
    } else {
        out += jsonValue(value);
    }
}

// The address comes from the service's answer, so schemes such as file are refused before a
// request is made. QUrl stores the scheme in lower case, which makes the comparison independent of
// the spelling.
bool fetchable(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

} // namespace

// Returns the trimmed setting, or an empty string if it is anything but a host with an optional
// port. Even a trailing slash is refused, because it gives the probe a path.
QString douBaoAIFeaturePage::serviceHost()
{
    const QString host = Utilities::settingsValue(hostSettingKey()).toString().trimmed();
    // A host name with an optional port: nothing that could change the scheme or the path.
    const QUrl probe(QStringLiteral("https://") + host);
    if (host.isEmpty() || !probe.isValid() || probe.host().isEmpty() || !probe.path().isEmpty()
        || !probe.userInfo().isEmpty() || probe.hasQuery() || probe.hasFragment())
        return QString();
    return host;
}

bool douBaoAIFeaturePage::isServiceConfigured() { return !serviceHost().isEmpty(); }

void douBaoAIFeaturePage::setFormFactory(FormFactory factory) { formFactory() = std::move(factory); }

// Values set here also reach pages that are already open, from their next generation on, because
// onGenerateClicked passes them to the timers again.
void douBaoAIFeaturePage::setTimeouts(int generationMilliseconds, int progressMilliseconds)
{
    generationTimeout() = generationMilliseconds;
    progressInterval() = progressMilliseconds;
}

void douBaoAIFeaturePage::setClock(std::function<QDateTime()> now) { requestClock() = std::move(now); }

douBaoAIFeaturePage::douBaoAIFeaturePage(QWidget *parent) : QWidget(parent)
{
    // Read once per page: a later change of the setting takes effect only in a new page.
    m_host = serviceHost();
    setWindowTitle(tr("Doubao AI Painting"));
    resize(800, 600);
    setWindowModality(Qt::ApplicationModal);
    m_network = new QNetworkAccessManager(this);
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(progressInterval());
    connect(m_progressTimer, &QTimer::timeout, this, &douBaoAIFeaturePage::updateProgressBar);
    // This limit spans the whole generation. It is started with the post and not restarted for the
    // picture download, so both share the same time.
    m_timeout = new QTimer(this);
    m_timeout->setObjectName(QStringLiteral("generationTimeout"));
    m_timeout->setSingleShot(true);
    m_timeout->setInterval(generationTimeout());
    connect(m_timeout, &QTimer::timeout, this, [this] {
        if (!m_reply)
            return;
        // Cancelling first leaves the page idle, with the button enabled again, before the warning
        // appears.
        cancelGeneration();
        CustomMessageBox::showWarning(LanguageUtilities::instance(), this, tr("Error"),
                                      tr("Image generation timed out. Please try again."));
    });

    auto *outer = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(content);

    layout->addWidget(new QLabel(LanguageUtilities::withColon(LanguageUtilities::text("AIPaintingAccessKeyId", QStringLiteral("Access Key ID"))), content));
    auto *ak = new QLineEdit(content);
    ak->setObjectName(QStringLiteral("AKInputObj"));
    layout->addWidget(ak);
    layout->addWidget(new QLabel(LanguageUtilities::withColon(LanguageUtilities::text("AIPaintingSecretAccessKey", QStringLiteral("Secret Access Key"))), content));
    auto *sk = new QLineEdit(content);
    sk->setObjectName(QStringLiteral("SKInputObj"));
    sk->setEchoMode(QLineEdit::Password);
    layout->addWidget(sk);

    auto *models = new QHBoxLayout;
    for (const Model &model : kModels) {
        auto *button = new QPushButton(QLatin1String(model.button), content);
        button->setFixedSize(100, 40);
        connect(button, &QPushButton::clicked, this, &douBaoAIFeaturePage::modelWidgetChanged);
        models->addWidget(button);
    }
    models->addStretch();
    layout->addLayout(models);

    m_forms = new QStackedWidget(content);
    // An installed factory takes precedence over PaintingForms. If no form comes back, an empty
    // widget takes its place, so the page indexes still match kModels and the field lookups fall
    // back to their defaults.
    const auto makeForm = [this](const char *name) {
        QWidget *form = formFactory() ? formFactory()(QLatin1String(name), m_forms)
                                      : PaintingForms::create(QLatin1String(name), m_forms);
        if (!form)
            form = new QWidget(m_forms);
        form->setObjectName(QLatin1String(name));
        m_forms->addWidget(form);
        return form;
    };
    m_i2i = makeForm(kModels[0].form);
    m_t2i = makeForm(kModels[1].form);
    m_seedEdit = makeForm(kModels[2].form);
    // The stack already has a current page here, but it stays hidden until chooseModel picks one.
    m_forms->hide();
    layout->addWidget(m_forms);

    m_progress = new QProgressBar(content);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->hide();
    layout->addWidget(m_progress);

    auto *buttons = new QHBoxLayout;
    m_generate = new QPushButton(LanguageUtilities::text("AIPaintingGenerate", QStringLiteral("Generate")), content);
    auto *close = new QPushButton(LanguageUtilities::text("Close", QStringLiteral("Close")), content);
    m_confirm = new QPushButton(LanguageUtilities::text("AIPaintingConfirm", QStringLiteral("confirm")), content);
    connect(m_generate, &QPushButton::clicked, this, &douBaoAIFeaturePage::onGenerateClicked);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_confirm, &QPushButton::clicked, this, &douBaoAIFeaturePage::onConfirmBtnClicked);
    buttons->addWidget(m_generate);
    buttons->addWidget(close);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);

    m_resultLabel = new QLabel(content);
    m_resultLabel->setObjectName(QStringLiteral("imageLabelObj"));
    layout->addWidget(m_resultLabel);
    layout->addStretch();
}

// Runs while the child widgets still exist, so stopBusy can use them; QWidget's destructor deletes
// them afterwards.
douBaoAIFeaturePage::~douBaoAIFeaturePage() { cancelGeneration(); }

void douBaoAIFeaturePage::modelWidgetChanged()
{
    // The buttons carry the untranslated names from kModels, so the text can serve as the lookup
    // key.
    if (auto *button = qobject_cast<QPushButton *>(sender()))
        chooseModel(button->text());
}

// Sets request key, action and visible form together, so that the body and the signature describe
// the same model. An unknown name changes nothing.
void douBaoAIFeaturePage::chooseModel(const QString &name)
{
    for (int i = 0; i < 3; ++i) {
        if (name != QLatin1String(kModels[i].button))
            continue;
        m_reqKey = QLatin1String(kModels[i].reqKey);
        m_action = QLatin1String(kModels[i].action);
        m_forms->show();
        m_forms->setCurrentIndex(i);
        return;
    }
}

QWidget *douBaoAIFeaturePage::currentForm() const { return m_forms->currentWidget(); }

// Returns the digest as lower-case hex, the form used in the canonical request and the string to
// sign. An empty text gives an empty string, not the digest of empty input.
QString douBaoAIFeaturePage::hashSha256(const QString &text) const
{
    if (text.isEmpty())
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Returns raw bytes, because each result is the key of the next step; only the final signature is
// turned into hex. Note that Qt's function takes the message before the key.
QByteArray douBaoAIFeaturePage::hmacSha256(const QByteArray &key, const QByteArray &message) const
{
    if (key.isEmpty() || message.isEmpty())
        return QByteArray();
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

QJsonObject douBaoAIFeaturePage::parseJsonFromResponse(const QString &answer) const
{
    // Text before the first brace is skipped. Without a brace, or when the rest does not parse as
    // one object, the result is an empty object, which loadImage treats as an answer without data.
    const int brace = answer.indexOf(QLatin1Char('{'));
    if (brace < 0)
        return QJsonObject();
    const QJsonDocument document = QJsonDocument::fromJson(answer.mid(brace).toUtf8());
    return document.isObject() ? document.object() : QJsonObject();
}

// Collects the members that the current model takes. Their order does not matter here, since
// QJsonObject sorts its keys and writeJson arranges them afterwards.
QJsonObject douBaoAIFeaturePage::requestBody() const
{
    const QWidget *form = currentForm();
    const bool i2i = form == m_i2i;
    // The prompt and every other text go in as JSON strings, never pasted between quotes.
    QJsonObject body{{"req_key", m_reqKey}};
    // Left out entirely when there is no picture, so that a request from text alone carries no
    // empty array.
    if (!m_images.isEmpty())
        body.insert(QStringLiteral("binary_data_base64"), QJsonArray::fromStringList(m_images));
    body.insert(QStringLiteral("prompt"), text(form, "promptInputObj"));
    if (m_action == QLatin1String("CVProcess") && m_reqKey == QLatin1String("high_aes_general_v20_L"))
        body.insert(QStringLiteral("req_schedule_conf"), text(form, "req_schedule_conf_InputObj"));
    body.insert(QStringLiteral("seed"), intValue(form, "seedInputObj"));
    if (i2i || form == m_t2i)
        body.insert(QStringLiteral("ddim_steps"), intValue(form, "ddim_stepsInputObj"));
    body.insert(QStringLiteral("scale"), roundedToOneDecimal(doubleValue(form, "scaleInputObj")));
    if (i2i) {
        const QWidget *controlnet = form->findChild<QWidget *>(QStringLiteral("controlnetArgsWidgetPageObj"));
        // checked() returns false for a null widget, so a form without this section simply sends
        // no arguments.
        if (checked(controlnet, "controlnetArgsCheckboxObj")) {
            const QJsonObject arguments{
                {"type", text(controlnet, "typeLabelInputObj")},
                {"strength", roundedToOneDecimal(doubleValue(controlnet, "strengthLabelInputObj"))},
                {"binary_data_index", intValue(controlnet, "binary_data_indexInputObj")}};
            // The arguments go in as an array with one object, whereas style_reference_args below
            // is a plain object.
            body.insert(QStringLiteral("controlnet_args"), QJsonArray{arguments});
        }
        const QWidget *style = form->findChild<QWidget *>(QStringLiteral("styleReferenceArgsWidgetPageObj"));
        if (checked(style, "styleReferenceArgsCheckboxObj")) {
            body.insert(QStringLiteral("style_reference_args"),
                        QJsonObject{{"id_weight", roundedToOneDecimal(doubleValue(style, "id_weightInputObj"))},
                                    {"style_weight", roundedToOneDecimal(doubleValue(style, "style_weightInputObj"))},
                                    {"binary_data_index", intValue(style, "binary_data_indexSRInputObj")}});
        }
    }
    body.insert(QStringLiteral("return_url"), checked(form, "returnUrlCheckBoxObj"));
    return body;
}

QByteArray douBaoAIFeaturePage::buildRequestBody() const
{
    QByteArray out;
    writeJson(out, requestBody());
    return out;
}

// Builds the POST request for these exact body bytes. The time is converted to UTC here, so the
// caller may pass any time zone. If canonicalRequest is given, it receives the text whose hash was
// signed.
QNetworkRequest douBaoAIFeaturePage::buildSignedRequest(const QByteArray &body, const QString &accessKeyId,
                                                        const QString &secretKey, const QDateTime &utcNow,
                                                        QString *canonicalRequest) const
{
    const QString xDate = utcNow.toUTC().toString(QStringLiteral("yyyyMMddTHHmmssZ"));
    // The yyyyMMdd part of the same time stamp, so the scope and the X-Date header cannot fall on
    // different days around midnight.
    const QString shortDate = xDate.left(8);
    const QString payloadHash = hashSha256(QString::fromUtf8(body));
    // Method, path, query, header lines, an empty line, the signed names and the body hash, in
    // this order. Each value must equal what is sent below. All values are filled in by one arg
    // call, so a percent sign in one of them is not taken for a placeholder.
    const QString canonical = QStringLiteral("%1\n/\nAction=%2&Version=%3\ncontent-type:%4\nhost:%5\nx-content-sha256:%6\nx-date:%7\n\n%8\n%9")
                                  .arg(QStringLiteral("POST"), m_action, m_version, m_contentType, m_host, payloadHash,
                                       xDate, kSignedHeaders, payloadHash);
    if (canonicalRequest)
        *canonicalRequest = canonical;
    const QString scope = QStringLiteral("%1/%2/%3/request").arg(shortDate, m_region, m_service);
    const QString toSign = QStringLiteral("HMAC-SHA256\n%1\n%2\n%3").arg(xDate, scope, hashSha256(canonical));
    // The key is derived through date, region, service and "request", the same parts in the same
    // order as in scope. An empty secret passes through every step as empty and ends in an empty
    // signature.
    const QByteArray dateKey = hmacSha256(secretKey.toUtf8(), shortDate.toUtf8());
    const QByteArray regionKey = hmacSha256(dateKey, m_region.toUtf8());
    const QByteArray serviceKey = hmacSha256(regionKey, m_service.toUtf8());
    const QByteArray signingKey = hmacSha256(serviceKey, QByteArrayLiteral("request"));
    const QString signature = QString::fromLatin1(hmacSha256(signingKey, toSign.toUtf8()).toHex());
    const QString authorization = QStringLiteral("HMAC-SHA256 Credential=%1/%2, SignedHeaders=%3, Signature=%4")
                                      .arg(accessKeyId, scope, kSignedHeaders, signature);

    // The host is not set as a header by hand: Qt takes it from this address, which uses the same
    // m_host as the signed text.
    QUrl url(QStringLiteral("https://") + m_host);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("Action"), m_action);
    query.addQueryItem(QStringLiteral("Version"), m_version);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, m_contentType);
    request.setRawHeader("X-Date", xDate.toLatin1());
    request.setRawHeader("X-Content-Sha256", payloadHash.toLatin1());
    request.setRawHeader("Authorization", authorization.toUtf8());
    return request;
}

void douBaoAIFeaturePage::onGenerateClicked()
{
    // A generation is already running, and m_reply can track only one.
    if (m_reply)
        return;
    if (m_reqKey.isEmpty() || m_action.isEmpty()) {
        CustomMessageBox::showWarning(LanguageUtilities::instance(), this, LanguageUtilities::text("Error", QStringLiteral("Error")),
                                      LanguageUtilities::text("AIPaintingChooseModel", QStringLiteral("Please select a model first!")));
        return;
    }
    QWidget *form = currentForm();
    const QString picture = form ? form->property("pictureText").toString() : QString();
    // Only this form requires a picture. On the first form it is optional, and on the second it is
    // never sent.
    if (form == m_seedEdit && picture.isEmpty()) {
        CustomMessageBox::showWarning(LanguageUtilities::instance(), this, LanguageUtilities::text("Error", QStringLiteral("Error")),
                                      LanguageUtilities::text("AIPaintingChooseImage", QStringLiteral("Please select an image first!")));
        return;
    }
    if (m_host.isEmpty()) {
        CustomMessageBox::showWarning(LanguageUtilities::instance(), this, LanguageUtilities::text("Error", QStringLiteral("Error")),
                                      LanguageUtilities::text("AIPaintingNoService", QStringLiteral("No image service is set up (setting %1)."))
                                          .arg(hostSettingKey()));
        return;
    }
    // Results of the previous run are dropped before sending, so confirming after a failure emits
    // an empty pixmap and not the old picture.
    m_result = QPixmap();
    m_images.clear();
    m_imageUrls = QJsonArray();
    m_base64Images = QJsonArray();
    // Both fields are created in the constructor, so the lookups are used without a null check;
    // renaming either object there would crash here.
    const QString accessKeyId = findChild<QLineEdit *>(QStringLiteral("AKInputObj"))->text();
    const QString secretKey = findChild<QLineEdit *>(QStringLiteral("SKInputObj"))->text();
    if ((form == m_i2i && !picture.isEmpty()) || form == m_seedEdit)
        m_images.append(picture);
    // Built once and used for both the signature and the post, since a single differing byte would
    // make the body hash wrong.
    const QByteArray body = buildRequestBody();
    const QDateTime now = requestClock() ? requestClock()() : QDateTime::currentDateTimeUtc();
    const QNetworkRequest request = buildSignedRequest(body, accessKeyId, secretKey, now);
    m_progress->setValue(0);
    m_progress->show();
    m_progressTimer->start(progressInterval());
    m_timeout->start(generationTimeout());
    m_generate->setEnabled(false);
    trackReply(m_network->post(request, body), false);
}

// Makes the reply the current one and routes its end to the matching handler. The size limit
// depends on the kind: an answer holds base64, which takes four characters for three bytes, so it
// needs more room than the picture itself.
void douBaoAIFeaturePage::trackReply(QNetworkReply *reply, bool pictureDownload)
{
    m_reply = reply;
    if (!reply) {
        stopBusy();
        return;
    }
    const qint64 limit = pictureDownload ? kMaxPictureBytes : kMaxAnswerBytes;
    // The total is -1 while the length is unknown, so the bytes received are checked as well. An
    // abort still emits finished, and the handler then sees an error.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limit](qint64 received, qint64 total) {
        if (received > limit || total > limit)
            reply->abort();
    });
    // The deletion waits for the event loop, so the handler connected next can still read the
    // reply.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    connect(reply, &QNetworkReply::finished, this,
            pictureDownload ? &douBaoAIFeaturePage::getPictureFromUrl : &douBaoAIFeaturePage::loadImage);
}

// Returns the page to idle without a result. It does not touch m_reply, which the callers clear
// themselves.
void douBaoAIFeaturePage::stopBusy()
{
    m_progressTimer->stop();
    m_timeout->stop();
    m_generate->setEnabled(true);
    m_progress->hide();
}

void douBaoAIFeaturePage::loadImage()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply) {
        CustomMessageBox::showInformation(LanguageUtilities::instance(), this, LanguageUtilities::text("AIPaintingJsonError", QStringLiteral("JSON Format Error")),
                                          LanguageUtilities::text("InputDataFormatError", QStringLiteral("输入数据格式错误")));
        return;
    }
    // A reply that is no longer current must not change the state of a newer generation.
    if (reply != m_reply.data())
        return;
    // Cleared before the outcome is examined, so every path below leaves the page ready for
    // another generation unless trackReply sets a new reply.
    m_reply.clear();
    if (reply->error() != QNetworkReply::NoError) {
        stopBusy();
        CustomMessageBox::showInformation(LanguageUtilities::instance(), this, LanguageUtilities::text("Error", QStringLiteral("错误")),
                                          reply->errorString());
        return;
    }
    const QJsonObject answer = parseJsonFromResponse(QString::fromUtf8(reply->read(kMaxAnswerBytes)));
    // An answer without data ends the run without a message.
    if (!answer.contains(QLatin1String("data"))) {
        stopBusy();
        return;
    }
    const QJsonObject data = answer.value(QLatin1String("data")).toObject();
    m_imageUrls = data.value(QLatin1String("image_urls")).toArray();
    m_base64Images = data.value(QLatin1String("binary_data_base64")).toArray();
    // Addresses take precedence over embedded pictures, and only the first entry is used.
    if (!m_imageUrls.isEmpty()) {
        const QUrl url(m_imageUrls.first().toString());
        if (!fetchable(url)) {
            qWarning() << "AI image: the answer's picture address is not http or https";
            finishGeneration(false);
            return;
        }
        // The button stays disabled and both timers keep running, because the generation ends only
        // with this download.
        trackReply(m_network->get(QNetworkRequest(url)), true);
        return;
    }
    if (m_base64Images.isEmpty()) {
        finishGeneration(false);
        return;
    }
    const QString encoded = m_base64Images.first().toString();
    QPixmap picture;
    // The length is checked before decoding, so an oversized text costs no further memory. For a
    // limit of 10 bytes the bound is (10 / 3 + 1) * 4 = 16 characters, just what 10 bytes need. A
    // longer text leaves the pixmap null and ends in the message below.
    if (encoded.size() <= (kMaxPictureBytes / 3 + 1) * 4)
        picture.loadFromData(QByteArray::fromBase64(encoded.toLatin1()));
    if (picture.isNull()) {
        m_result = QPixmap();
        finishGeneration(false);
        CustomMessageBox::showInformation(LanguageUtilities::instance(), this, LanguageUtilities::text("ErrorTips", QStringLiteral("错误提示")),
                                          LanguageUtilities::text("AIPaintingCannotShowPicture", QStringLiteral("Can not show picture")));
        return;
    }
    m_result = picture;
    finishGeneration(true);
    showInLabel(m_result);
}

void douBaoAIFeaturePage::getPictureFromUrl()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || reply != m_reply.data())
        return;
    m_reply.clear();
    QPixmap picture;
    if (reply->error() == QNetworkReply::NoError)
        picture.loadFromData(reply->read(kMaxPictureBytes));
    // Network errors and undecodable data both arrive here as a null pixmap and end the run
    // quietly.
    if (picture.isNull()) {
        stopBusy();
        return;
    }
    m_result = picture;
    finishGeneration(true);
    showInLabel(m_result);
}

// Ends the run for both handlers. On success the bar shows 100 for half a second before it is
// hidden; on failure it disappears at once.
void douBaoAIFeaturePage::finishGeneration(bool success)
{
    m_progressTimer->stop();
    m_timeout->stop();
    m_generate->setEnabled(true);
    if (!success) {
        m_progress->hide();
        return;
    }
    m_progress->setValue(100);
    QTimer::singleShot(500, this, &douBaoAIFeaturePage::hideProgressBar);
}

void douBaoAIFeaturePage::hideProgressBar()
{
    // A new generation may have started within that half second, and its bar must stay visible.
    if (!m_reply)
        m_progress->hide();
}

// The bar shows elapsed time, not real progress. It grows by 5 per tick and stops at 95, so only a
// finished picture brings it to 100. At the default 1500 ms it reaches 95 after 19 ticks, about 28
// seconds.
void douBaoAIFeaturePage::updateProgressBar()
{
    if (m_progress->value() > 94) {
        m_progressTimer->stop();
        return;
    }
    m_progress->setValue(qMin(m_progress->value(), 90) + 5);
}

void douBaoAIFeaturePage::showInLabel(const QPixmap &pixmap)
{
    // Only the preview is scaled; m_result keeps its full size. An 800 x 600 picture becomes 200 x
    // 150, and a smaller one is enlarged to fit.
    const QPixmap scaled = pixmap.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_resultLabel->setPixmap(scaled);
    m_resultLabel->setFixedSize(scaled.size());
}

// May be called when nothing is running; it then only resets the controls.
void douBaoAIFeaturePage::cancelGeneration()
{
    if (QNetworkReply *reply = m_reply.data()) {
        // abort() emits finished at once, so without this disconnect loadImage would run and
        // report the cancellation as an error.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    m_reply.clear();
    if (m_progressTimer)
        stopBusy();
}

void douBaoAIFeaturePage::closeEvent(QCloseEvent *event)
{
    cancelGeneration();
    QWidget::closeEvent(event);
}

void douBaoAIFeaturePage::onConfirmBtnClicked()
{
    // Stops a running request but keeps m_result. During a generation that is still empty, so
    // receivers must expect a null pixmap.
    cancelGeneration();
    emit confirmBtnClicked(m_result);
    // Deferred deletion keeps the page alive until the slots connected to the signal have
    // returned.
    deleteLater();
}

void douBaoAIFeaturePage::onOpenFileButtonClicked()
{
    const QString image = LanguageUtilities::text("Image", QStringLiteral("图像"));
    const QString file = QFileDialog::getOpenFileName(
        this, LanguageUtilities::text("SelectFile", QStringLiteral("选择文件")), Utilities::getOpenFilePath(),
        QStringLiteral("%1 (*.jpg *.jpeg *.png *.bmp *.xpm *.ico *.icns *.tiff *.gif *.webp *.mbg)").arg(image));
    const QPixmap picture(file);
    // A cancelled dialog and a file that cannot be read as a picture both end here without a
    // message.
    if (file.isEmpty() || picture.isNull())
        return;
    const QPixmap cropped = ImageCropperDialog::getCroppedImage(LanguageUtilities::instance(), picture, picture.width(),
                                                                picture.height(), CropperShape::Rect, QSize(-1, -1));
    if (cropped.isNull())
        return;
    // The crop is encoded in memory as PNG, which loses no pixel data, and then as base64 so that
    // it fits into a JSON string.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    cropped.save(&buffer, "PNG");
    m_images.append(QString::fromLatin1(bytes.toBase64()));
}
