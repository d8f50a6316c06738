#include "capture/kxuploaddialog.h"

#include <QProgressBar>
#include <QVBoxLayout>

KXUploadDialog::KXUploadDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Trevix"));
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_progress);
    resize(360, 80);
}

int KXUploadDialog::maxProgressSize() const { return m_progress->maximum(); }
int KXUploadDialog::uploadProgress() const { return m_progress->value(); }

void KXUploadDialog::setCurrentDevice(KXDevice *device) { m_device = device; }

void KXUploadDialog::setMaxProgressSize(int maximum)
{
    m_progress->setRange(0, qMax(0, maximum));
    m_progress->setValue(0);
}

void KXUploadDialog::updateUploadProgress(int value) { m_progress->setValue(qBound(0, value, m_progress->maximum())); }

void KXUploadDialog::setWindowStyleByProcess(bool closeButtonVisible) { Q_UNUSED(closeButtonVisible); }
