#pragma once

#include <QByteArray>
#include <QString>

// Keeps the signed-in user's token out of the settings store in the clear. The settings
// store holds only what encryptECB returns:
// - "secret-service:user-token" when the desktop's Secret Service (GNOME Keyring, KWallet)
//   took the token; the token itself lives in the keyring;
// - otherwise "gcm1:" and Base64 of nonce, ciphertext and tag: AES-256-GCM under a key of
//   this installation, 32 random bytes in a file only the user can read (mode 0600).
// decryptECB turns either form back into the token; anything else (including a form whose
// key or keyring entry is gone, or that was altered) gives an empty text, which callers treat
// as "nobody signed in". The names stay those the callers use; no ECB mode is involved.
class QtAESHandler
{
public:
    static QString encryptECB(const QString &token);
    static QString decryptECB(const QString &stored);
    // Removes the keyring entry a stored form refers to (sign-out).
    static void forgetToken(const QString &stored);
    // Whether a text is in one of the forms encryptECB gives (whether or not it still opens).
    static bool isStoredForm(const QString &text);

    // Whether the Secret Service is tried at all (on by default; off makes every token use the
    // key file). Only a session bus that is already running is used.
    static void setSecretServiceEnabled(bool enabled);
    // Which keyring entry is this program's: one per edition and data location. Defaults:
    // the application name and the application data location.
    static void setKeyringScope(const QString &edition, const QString &dataLocation);
    // Default: the application data location's "config" folder, file "token.key".
    static void setKeyFilePath(const QString &path);
    static QString keyFilePath();

    // The AES-256-GCM form under the given 32-byte key, and back ("" on any failure).
    static QString sealWithKey(const QString &token, const QByteArray &key);
    static QString openWithKey(const QString &sealed, const QByteArray &key);

    // Other secrets of this installation (the text of password actions in scenes): the
    // AES-256-GCM form under the installation key (created on first use), never the keyring,
    // so the sealed text is all a scene holds. On another installation it does not open.
    static QString sealWithInstallationKey(const QString &text);
    static QString openWithInstallationKey(const QString &sealed);
};
