/*
 * Shows the running downloads as a popup with one row per product id, or a note when there are
 * none. Rows are looked up by id in a hash, and an update for an id without a row is ignored. A
 * row's cancel click is passed on as the panel's own signal.
 */
#include "storewindow/kxdownloadprogresswidget.h"

#include "common/languageutilities.h"
#include "storewindow/kxdownloaditem.h"

#include <QLabel>
#include <QVBoxLayout>

KXDownloadProgressWidget::KXDownloadProgressWidget(QWidget *parent) : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("KXDownloadProgressWidget"));
    setMinimumWidth(320);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_empty = new QLabel(LanguageUtilities::instance()->getTranslation(QStringLiteral("NoDownloads"), QStringLiteral("No downloads")), this);
    m_empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_empty);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(2);
    layout->addLayout(m_rowsLayout);
    layout->addStretch(1);
    resize(320, 240);
}

KXDownloadItem *KXDownloadProgressWidget::downloadItem(const QString &productId) const { return m_rows.value(productId); }

void KXDownloadProgressWidget::showDownloadProgressWidget(int x, int y)
{
    move(x, y);
    show();
    raise();
}

void KXDownloadProgressWidget::addDownloadItem(const QString &productId, const QString &name, const QString &file)
{
    // An id has at most one row: without this, a repeated add would leave the old widget in the
    // layout with no hash entry.
    removeDownloadItem(productId);
    auto *row = new KXDownloadItem(productId, file, this);
    row->setFixedHeight(40);
    row->setDownloadItemName(name);
    row->setCurrentDownloadProgress(0);
    connect(row, &KXDownloadItem::sigCancelDownload, this, &KXDownloadProgressWidget::sigCancelDownload);
    m_rowsLayout->addWidget(row);
    m_rows.insert(productId, row);
    updateEmptyNote();
}

void KXDownloadProgressWidget::updateDownloadProgress(const QString &productId, int progress, int total)
{
    if (KXDownloadItem *row = m_rows.value(productId)) {
        // Size goes before value: QProgressBar ignores a value outside its range, so 150 of 200
        // would be lost under its default maximum of 100.
        row->setDownloadSize(total);
        row->setCurrentDownloadProgress(progress);
    }
}

void KXDownloadProgressWidget::removeDownloadItem(const QString &productId)
{
    // The entry goes at once, the widget later, so a row can be removed from within its own cancel
    // click.
    if (const QPointer<KXDownloadItem> row = m_rows.take(productId))
        row->deleteLater();
    updateEmptyNote();
}

void KXDownloadProgressWidget::updateEmptyNote() { m_empty->setVisible(m_rows.isEmpty()); }
