/*
 * Builds a centred message with a retry button and keeps it ready until showReason fills in the
 * text and makes the widget visible. A click on the button is only passed on as sigRetry: hiding
 * the notice and loading again are left to whoever receives it.
 */
#include "storewindow/storeunreachablenotice.h"

#include "common/languageutilities.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StoreUnreachableNotice::StoreUnreachableNotice(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("storeUnreachableNotice"));
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // sets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "QWidget#storeUnreachableNotice { background-color: rgb(48, 48, 48); }"
        " QLabel { color: rgb(230, 230, 230); font-size: 14px; }"
        " QPushButton { min-width: 100px; min-height: 32px; color: rgb(230, 230, 230); background-color: rgb(61, 61, 61);"
        " border: 1px solid rgb(122, 122, 122); border-radius: 6px; }"
        " QPushButton:hover { background-color: rgb(71, 71, 71); }"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("storeUnreachableText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    // Markup in the reason is shown as typed instead of being rendered.
    m_text->setTextFormat(Qt::PlainText);
    m_retry = new QPushButton(LanguageUtilities::text("Retry", QStringLiteral("重试")), this);
    m_retry->setObjectName(QStringLiteral("storeRetryButton"));
    m_retry->setCursor(Qt::PointingHandCursor);
    connect(m_retry, &QPushButton::clicked, this, &StoreUnreachableNotice::sigRetry);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(60, 0, 60, 0);
    layout->addStretch();
    layout->addWidget(m_text);
    layout->addSpacing(16);
    layout->addWidget(m_retry, 0, Qt::AlignHCenter);
    layout->addStretch();
}

void StoreUnreachableNotice::showReason(const QString &reason)
{
    // arg runs after the lookup, so a translation must keep %1 for the reason to appear.
    m_text->setText(LanguageUtilities::text("StoreUnreachable",
                                            QStringLiteral("商店及其教程是网络上的页面，目前无法访问（%1）。请检查网络连接后重试。"))
                        .arg(reason));
    show();
}
