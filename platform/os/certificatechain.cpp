/*
 * Verifies the chain with OpenSSL in a store that holds only the given authorities. The rest of
 * the chain goes in as untrusted helpers, and the host is a parameter of the same check.
 * Certificates cross from Qt to OpenSSL as DER, and a step that fails makes the answer false.
 */
#include "os/certificatechain.h"

#include <QHostAddress>

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

struct X509Free
{
    void operator()(X509 *certificate) const { X509_free(certificate); }
};
using X509Pointer = std::unique_ptr<X509, X509Free>;

X509Pointer decode(const QSslCertificate &certificate)
{
    const QByteArray der = certificate.toDer();
    // d2i_X509 advances the pointer it is given, so it gets this one, while `der` keeps the bytes
    // alive until the call returns.
    const auto *bytes = reinterpret_cast<const unsigned char *>(der.constData());
    return X509Pointer(d2i_X509(nullptr, &bytes, der.size()));
}

} // namespace

namespace CertificateChain {

bool verifies(const QList<QSslCertificate> &chain, const QList<QSslCertificate> &authorities, const QString &host)
{
    if (chain.isEmpty() || authorities.isEmpty() || host.isEmpty())
        return false;
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), X509_STORE_free);
    std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509) *)> untrusted(
        sk_X509_new_null(), [](STACK_OF(X509) *stack) { sk_X509_pop_free(stack, X509_free); });
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> context(X509_STORE_CTX_new(), X509_STORE_CTX_free);
    if (!store || !untrusted || !context)
        return false;
    for (const QSslCertificate &authority : authorities) {
        X509Pointer decoded = decode(authority);
        // The store takes a reference of its own, so `decoded` may free its own at the end of each
        // round.
        if (!decoded || X509_STORE_add_cert(store.get(), decoded.get()) != 1)
            return false;
    }
    X509Pointer leaf = decode(chain.first());
    if (!leaf)
        return false;
    for (qsizetype i = 1; i < chain.size(); ++i) {
        X509Pointer decoded = decode(chain.at(i));
        if (!decoded || sk_X509_push(untrusted.get(), decoded.get()) == 0)
            return false;
        // A successful push hands the certificate to the stack without a new reference. The stack
        // frees it from here on, and keeping it here too would free it twice.
        decoded.release();
    }
    if (X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), untrusted.get()) != 1)
        return false;
    X509_VERIFY_PARAM *parameters = X509_STORE_CTX_get0_param(context.get());
    const QByteArray name = host.toUtf8();
    // A host that parses as an address is matched against the certificate's IP entries, any other
    // against its names.
    const bool named = QHostAddress(host).isNull()
                           ? X509_VERIFY_PARAM_set1_host(parameters, name.constData(), size_t(name.size())) == 1
                           : X509_VERIFY_PARAM_set1_ip_asc(parameters, name.constData()) == 1;
    return named && X509_verify_cert(context.get()) == 1;
}

} // namespace CertificateChain
