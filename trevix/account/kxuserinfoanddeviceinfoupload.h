#pragma once

#include <QObject>

// Usage reporting. Only what start-up and the crash reports need: the user's consent and
// the start and stop reports, which send nothing without consent. The usage service itself
// is not reached yet: with consent the reports are logged as not sent.
class KXUserInfoAndDeviceInfoUpload : public QObject
{
    Q_OBJECT
public:
    static KXUserInfoAndDeviceInfoUpload *instance();

    // Read once from "PrivacySecurityAgreeState"; false only when it reads "Disagree".
    bool isAgreeUploadInformation() const { return m_agree; }

    // Reads the consent setting again (after the settings window changed it, and in tests).
    void reloadConsent();

    void uploadSoftwareAdd();
    void uploadSoftwareQuit();

private:
    KXUserInfoAndDeviceInfoUpload();
    bool m_agree = true;
};
