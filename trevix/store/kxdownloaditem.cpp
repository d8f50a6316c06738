/*
 * Builds a download row: the name above a thin progress bar, with the cancel button to the right.
 * A click on the button leaves as sigCancelDownload, and the bar itself holds the progress value.
 */
#include "store/kxdownloaditem.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

KXDownloadItem::KXDownloadItem(const QString &productId, const QString &file, QWidget *parent)
    : QWidget(parent), m_productId(productId), m_file(file)
{
    m_name = new QLabel(this);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    m_cancel = new QPushButton(QStringLiteral("×"), this);
    m_cancel->setFixedSize(20, 20);
    auto *text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->addWidget(m_name);
    text->addWidget(m_bar);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 2, 10, 2);
    row->addLayout(text, 1);
    row->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &KXDownloadItem::sigCancelDownload);
}

void KXDownloadItem::setName(const QString &name) { m_name->setText(name); }
// At least 1, since a QProgressBar with a range of 0 to 0 shows a busy indicator.
void KXDownloadItem::setTotal(int total) { m_bar->setMaximum(qMax(1, total)); }
// QProgressBar ignores a value above its maximum, so the total has to be set first.
void KXDownloadItem::setProgress(int progress) { m_bar->setValue(progress); }
int KXDownloadItem::progress() const { return m_bar->value(); }
