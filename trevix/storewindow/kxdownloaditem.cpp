/*
 * Builds one row of the download list: a name label of fixed width, a bar that takes the remaining
 * width and a cancel button. The row stores only the product id and file it was made with;
 * progress and size live in the bar. A cancel click just reports that pair, and the row stays
 * until its owner removes it.
 */
#include "storewindow/kxdownloaditem.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QProgressBar>
#include <QPushButton>

KXDownloadItem::KXDownloadItem(const QString &productId, const QString &file, QWidget *parent)
    : QLabel(parent), m_productId(productId), m_file(file)
{
    m_name = new QLabel(this);
    QFont font = m_name->font();
    font.setBold(true);
    font.setPointSize(8);
    m_name->setFont(font);
    m_name->setFixedSize(100, 36);
    m_bar = new QProgressBar(this);
    m_bar->setMinimum(0);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    m_cancel = new QPushButton(QStringLiteral("×"), this);
    m_cancel->setObjectName(QStringLiteral("downloadCancelButton"));
    m_cancel->setFixedSize(18, 18);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 2, 10, 2);
    row->addWidget(m_name);
    row->addWidget(m_bar, 1);
    row->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit sigCancelDownload(m_productId, m_file); });
}

void KXDownloadItem::setDownloadItemName(const QString &name)
{
    // The label's width is fixed, so the text can be cut before the row is laid out.
    m_name->setText(QFontMetrics(m_name->font()).elidedText(name, Qt::ElideRight, m_name->width()));
    m_name->setToolTip(name);
}

void KXDownloadItem::setDownloadSize(int total)
{
    // A negative total becomes 0; with minimum and maximum both 0, QProgressBar shows a busy bar.
    if (m_bar->maximum() != total)
        m_bar->setMaximum(qMax(0, total));
}

void KXDownloadItem::setCurrentDownloadProgress(int progress) { m_bar->setValue(progress); }
int KXDownloadItem::currentDownloadProgress() const { return m_bar->value(); }
QString KXDownloadItem::shownName() const { return m_name->text(); }
