#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

// Whether a server's certificate chain (leaf first) leads to one of the given authorities and
// names the host (a name or an IP address). For views that verify on their own (the embedded
// browser) but must trust the same extra authorities as the program's own requests.
namespace CertificateChain {

bool verifies(const QList<QSslCertificate> &chain, const QList<QSslCertificate> &authorities, const QString &host);

} // namespace CertificateChain
