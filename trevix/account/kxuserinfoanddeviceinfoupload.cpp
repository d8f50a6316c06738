#include "kxuserinfoanddeviceinfoupload.h"

#include "common/utilities.h"

#include <QtDebug>

namespace {
const QString kConsentKey = QStringLiteral("PrivacySecurityAgreeState/PrivacySecurityAgreeState");
}

KXUserInfoAndDeviceInfoUpload::KXUserInfoAndDeviceInfoUpload()
{
    reloadConsent();
}

KXUserInfoAndDeviceInfoUpload *KXUserInfoAndDeviceInfoUpload::instance()
{
    static KXUserInfoAndDeviceInfoUpload upload;
    return &upload;
}

void KXUserInfoAndDeviceInfoUpload::reloadConsent()
{
    m_agree = Utilities::settingsValue(kConsentKey).toString() != QLatin1String("Disagree");
}

void KXUserInfoAndDeviceInfoUpload::uploadSoftwareAdd()
{
    if (!m_agree)
        return;
    qInfo() << "Usage report of the software start not sent: no usage service is configured";
}

void KXUserInfoAndDeviceInfoUpload::uploadSoftwareQuit()
{
    // The stop report needs the software id from a start report, which is never received.
}
