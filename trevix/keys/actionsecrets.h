#pragma once

#include <QJsonObject>
#include <QString>

struct ActionData;

// The text of the password actions ("pastedText") is a secret: scenes hold it sealed
// (AES-256-GCM under this installation's key, QtAESHandler), keys hold it as given, and it
// never reaches plug-ins or logs. Plain text stored by older scenes still opens as itself.
class ActionSecrets
{
public:
    static bool isPasswordAction(const QString &uuid);
    static bool isSealed(const QString &text);

    // The form a scene stores: a password action's non-empty plain "pastedText" sealed, in the
    // action's own settings and in those of its multi-action items.
    static ActionData sealedForStorage(const ActionData &action);
    static QJsonObject sealedSettings(const QString &uuid, const QJsonObject &settings);
    // Whether the text can be stored: empty, sealed already, or sealed now under the
    // installation key (false when no key can be read or made).
    static bool canBeSealed(const QString &text);
    // The plain text of a stored value: a sealed one opened (empty when it cannot be opened,
    // as on another installation), any other value as it stands.
    static QString openText(const QString &stored);
    // Settings as a plug-in may see them: without "pastedText" for password actions.
    static QJsonObject withoutSecrets(const QString &uuid, const QJsonObject &settings);
};
