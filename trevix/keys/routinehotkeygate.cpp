#include "keys/routinehotkeygate.h"

#include "common/languageutilities.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

namespace {

QString text(const QString &key, const QString &defaultText)
{
    return LanguageUtilities::instance()->getTranslation(key, defaultText, QString());
}

} // namespace

bool RoutineHotkeyGate::safe(const KXActionCanvasLabel *)
{
    // Off on purpose (see HotKeyChecker).
    return true;
}

void RoutineHotkeyGate::showRoutineIncompleteWarning(QWidget *parent)
{
    // A routine nested in a running multi-action is pressed on its worker thread.
    QCoreApplication *application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread()) {
        QPointer<QWidget> guarded(parent);
        QMetaObject::invokeMethod(
            application, [guarded] { showRoutineIncompleteWarning(guarded); }, Qt::QueuedConnection);
        return;
    }
    auto *box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->setWindowModality(Qt::NonModal);
    box->setStyleSheet(QStringLiteral("QLabel { border: none; background: transparent; font-size: 14px; color: white; }"
                                      " QPushButton { min-width: 80px; font-size: 14px; color: white; }"));
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(QMessageBox::tr("Warning"));
    box->setText(text(QStringLiteral("showRoutineIncompleteWarning_warnText"),
                        QStringLiteral("showRoutineIncompleteWarning_warnText")));
    box->setInformativeText(text(QStringLiteral("showRoutineIncompleteWarning_infoText"),
                                   QStringLiteral("showRoutineIncompleteWarning_infoText")));
    box->setStandardButtons(QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    box->show();
}
