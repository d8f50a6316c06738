#include "settings/screenshotoptionspage.h"

#include "common/languageutilities.h"
#include "settings/kxsetting.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ScreenshotOptionsPage::ScreenshotOptionsPage(QWidget *window) : QObject(window), m_page(new QWidget(window))
{
    m_page->setStyleSheet(KXSetting::plainPageStyle());
    auto *content = new QVBoxLayout;
    auto row = [this, content](const char *key, const QString &fallback, const QString &name) {
        auto *box = new QCheckBox(m_page);
        box->setObjectName(name);
        auto *line = new QHBoxLayout;
        line->addWidget(new QLabel(LanguageUtilities::text(key, fallback), m_page));
        line->addWidget(box);
        content->addLayout(line);
        return box;
    };
    m_proportionalScaling =
        row("Proportional_scaling", QStringLiteral("等比缩放: "), QStringLiteral("Proportional_scaling"));
    m_roundedCorners = row("Rounded_corners_screenshot", QStringLiteral("圆角截图: "),
                           QStringLiteral("Rounded_corners_screenshot"));
    m_circular = row("Circular_screenshots", QStringLiteral("圆形截图: "), QStringLiteral("Circular_screenshots"));
    KXSetting::setPageFrame(m_page, content);
    m_page->hide();
}

void ScreenshotOptionsPage::wire()
{
    connect(m_roundedCorners, &QCheckBox::stateChanged, this, [this](int state) {
        if (state == Qt::Checked)
            m_circular->setChecked(false);
    });
    connect(m_circular, &QCheckBox::stateChanged, this, [this](int state) {
        if (state == Qt::Checked)
            m_roundedCorners->setChecked(false);
    });
}
