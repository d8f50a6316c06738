// The cloud ids of the keyboard families' device types, and the portal's scene page that the
// section header's web button opens with them.
#include "devicebar/kxdeviceprofilemanagewidget.h"

#include "account/kxhttprequest.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "edition/kxcoreconfiguration.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QtDebug>

#include <memory>

namespace {

// Serves as the request path and also as the tag by which the reply is recognised, so both uses
// have to share this constant.
const char kDeviceListPath[] = "/user/productInfo/productDeviceList";
const char kPortalUrlKey[] = "Account/PortalUrl";

} // namespace

const QHash<int, QString> &KXDeviceProfileManageWidget::getOriginTypeNameTable()
{
    return DeviceModelRecords::familyProductNames();
}

// A stored setting wins over the first built-in portal origin. The result is not checked here;
// openSceneWebPage does that before using it.
QString KXDeviceProfileManageWidget::portalUrl()
{
    return Utilities::settingsValue(QLatin1String(kPortalUrlKey), KXCoreConfiguration::getPortalOrigins().value(0))
        .toString();
}

// Looks up the cloud id of a model asynchronously and leaves it in cloudDeviceInfoMap. Without a
// match the map stays unchanged, so a later rebuild can ask again.
void KXDeviceProfileManageWidget::getDeviceInfo(const QString &modelKey)
{
    // One request per model key at a time: rebuilds ask again for every scene button.
    if (m_cloudRequestsInFlight.contains(modelKey))
        return;
    const QString token = Utilities::getUserTokenDecryptECB();
    if (token.isEmpty())
        return; // the service answers nothing useful without a signed-in user
    const DeviceModelRecord &record = DeviceModelRecords::of(modelKey);
    const QString typeName = getOriginTypeNameTable().value(int(record.family));
    const QString typeValue = record.isKeyboard() ? QStringLiteral("8") : QStringLiteral("5");
    // Marked before the request is sent and cleared in the reply handler even after a failure, so
    // that one failed answer does not block later attempts.
    m_cloudRequestsInFlight.insert(modelKey);
    // The request has no parent, so it is released by hand: in the reply handler, or through the
    // destroyed connection below if the bar goes first.
    auto *request = new KXHttpRequest(nullptr);
    const QPointer<KXDeviceProfileManageWidget> bar = this;
    // A failed transfer or an error status is no answer, whatever the body says.
    auto failed = std::make_shared<bool>(false);
    connect(request, &KXHttpRequest::onHttpRequestReturnError, this, [failed] { *failed = true; });
    connect(request, &KXHttpRequest::onHttpRequestReturn, this,
            [bar, typeName, modelKey, request, failed](const QString &, const QString &, const QString &tag2,
                                                       const QString &body) {
                request->deleteLater();
                if (!bar)
                    return;
                bar->m_cloudRequestsInFlight.remove(modelKey);
                if (*failed)
                    return;
                const QJsonObject reply = QJsonDocument::fromJson(body.toUtf8()).object();
                // A missing code reads as 0 and is rejected like any other status but 200.
                if (reply.value(QStringLiteral("code")).toInt(0) != 200 || tag2 != QLatin1String(kDeviceListPath))
                    return;
                const QJsonArray data = reply.value(QStringLiteral("data")).toArray();
                for (const QJsonValue &value : data) {
                    const QJsonObject element = value.toObject();
                    // Entries are matched by the family's product name. If several match, the last
                    // one stays, since insert replaces the value.
                    if (element.value(QStringLiteral("deviceUuid")).toString() == typeName)
                        bar->cloudDeviceInfoMap.insert(modelKey, element.value(QStringLiteral("id")).toString());
                }
            });
    // A reply that never reaches the bar (bar gone first) still releases the request.
    connect(this, &QObject::destroyed, request, [request] { request->deleteLater(); });
    request->postHttpRequest2(token, QLatin1String(kDeviceListPath) + QStringLiteral("?type=") + typeValue, QString(),
                              QLatin1String(kDeviceListPath), QByteArray(), false);
}

// Returns false if the portal address is unusable; true means the address was handed to
// openWebUrl, not that a page was loaded.
bool KXDeviceProfileManageWidget::openSceneWebPage(const QString &modelKey, const QString &defaultIds)
{
    QString base = portalUrl();
    const QUrl parsed(base);
    if (!parsed.isValid() || parsed.scheme() != QLatin1String("https") || parsed.host().isEmpty()) {
        qWarning() << "The scene page needs an https portal address; none is set";
        return false;
    }
    // The path added below starts with a slash, so trailing slashes are cut to avoid doubling it.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // An id from the service is percent-encoded, so a character such as & cannot split the query.
    // The default ids go in as they are, with their commas intact.
    const QString ids = cloudDeviceInfoMap.contains(modelKey)
                            ? QString::fromUtf8(QUrl::toPercentEncoding(cloudDeviceInfoMap.value(modelKey)))
                            : defaultIds;
    const QString address = base + QStringLiteral("/polvek/scene?deviceIds=") + ids;
    Utilities::openWebUrl(address);
    return true;
}
