#pragma once

#include <QByteArray>

// The enciphered container of packaged manifests ("manifest.loadingPackage"), icon lists
// ("icons.loadingPackage") and animated key images (".mbg"): AES-256-GCM.
//
//   offset  size  content
//   0       8     magic: "TRVXPKG1" (manifests, icon lists) or "TRVXMBG1" (animations)
//   8       12    random nonce
//   20      n     cipher text
//   20+n    16    GCM tag (the 8 magic bytes are authenticated as additional data)
//
// Packages travel between installations (store downloads, exported scenes), so every
// installation must read them with the same key: a built-in default that the settings
// store can override ("PackageCipher/key", 64 hexadecimal digits). The cipher keeps a
// package's content from being read or altered casually; it is not an access control.
class PackageCipher
{
public:
    // Token: the same container ("TRVXTOK1") for a secret of this installation, sealed with
    // a key of its own that the caller passes in.
    enum class Kind { Package, Animation, Token };

    static QByteArray encrypt(const QByteArray &plain, Kind kind);
    // Empty on any fault: wrong magic, short data, wrong key or altered content.
    static QByteArray decrypt(const QByteArray &data, Kind kind);
    static QByteArray encrypt(const QByteArray &plain, Kind kind, const QByteArray &key);
    static QByteArray decrypt(const QByteArray &data, Kind kind, const QByteArray &key);
    static bool hasMagic(const QByteArray &data, Kind kind);

    static QByteArray magic(Kind kind);
    static QByteArray key();
};
