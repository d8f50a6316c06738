// An address that no browser could open (a tutorial's "?", a support link, a website key)
// is told to the user with the address itself, selectable, so it can still be opened by hand.
#include "common/languageutilities.h"
#include "common/utilities.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

namespace {

void tellUser(const QString &address)
{
    // Not modal: the user may copy the address while working on.
    auto *box = new QMessageBox(QMessageBox::Warning, LanguageUtilities::text("NoBrowserOpenedTitle", QStringLiteral("无法打开浏览器")),
                                LanguageUtilities::text("NoBrowserOpened", QStringLiteral("没有可以打开此地址的浏览器。请在浏览器中打开：\n%1"))
                                    .arg(address),
                                QMessageBox::Ok, QApplication::activeWindow());
    // The edition's style sheet styles every message box by this name and kind.
    box->setObjectName(QStringLiteral("CustomMessageBox"));
    box->setProperty("kind", QStringLiteral("warning"));
    box->setProperty("unopenedAddress", address);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

const bool g_browserFailureInstalled = [] {
    Utilities::setWebUrlFailureHandler([](const QString &address) {
        // Reported from the thread that tried; the box belongs to the GUI thread.
        if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
            QMetaObject::invokeMethod(app, [address] { tellUser(address); }, Qt::QueuedConnection);
    });
    return true;
}();

} // namespace
