// The carousel's switch interval, shown with a selected carousel key and while a carousel is
// edited. Every valid change is stored at once; the running carousel takes the
// new interval only once the typing has paused (the debounce).
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "common/languageutilities.h"
#include "keys/kxactioncanvaslabel.h"

#include <QIntValidator>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTimer>

#include <climits>

void KXPropertyInspectorWidget::createCarouselFields()
{
    d->m_intervalLabel = new QLabel(LanguageUtilities::instance()->getTranslation(QStringLiteral("StepTime"),
                                                                               QStringLiteral("轮播切换时间(ms)：")),
                                 this);
    d->m_intervalLabel->setObjectName(QStringLiteral("stepTimeLabel"));
    d->m_intervalLineEdit = new QLineEdit(this);
    d->m_intervalLineEdit->setObjectName(QStringLiteral("stepTimeLineEdit"));
    d->m_intervalLineEdit->setValidator(new QIntValidator(1, INT_MAX, d->m_intervalLineEdit));
    d->m_intervalLineEdit->setFixedHeight(24);
    d->m_intervalLineEdit->setMinimumWidth(120);
    // Their row is in the multi-action pane, which places them when it is built.
    d->m_intervalLabel->hide();
    d->m_intervalLineEdit->hide();
}

void KXPropertyInspectorWidget::createStepTimeDebounce()
{
    d->m_stepTimeDebounce = new QTimer(this);
    d->m_stepTimeDebounce->setSingleShot(true);
    d->m_stepTimeDebounce->setInterval(1000);
    connect(d->m_stepTimeDebounce, &QTimer::timeout, this, &KXPropertyInspectorWidget::onStepTimeDebounceElapsed);
    connect(d->m_intervalLineEdit, &QLineEdit::textChanged, this, &KXPropertyInspectorWidget::onStepTimeTextChanged);
}

int KXPropertyInspectorWidget::storedStepTime(const QJsonObject &settings)
{
    const int stored = settings.value(QStringLiteral("StepTime")).toInt(0);
    return stored >= 1 ? stored : 1500;
}

void KXPropertyInspectorWidget::fillStepTime(KXActionCanvasLabel *key)
{
    d->m_filling = true;
    d->m_intervalLineEdit->setText(QString::number(storedStepTime(key->getActionData().Settings)));
    d->m_filling = false;
}

void KXPropertyInspectorWidget::onStepTimeTextChanged(const QString &text)
{
    ensureBody();
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_filling || !key)
        return;
    // Text that is empty while typing, 0 or too long for an int is no interval: the last
    // valid value stays stored and the carousel keeps running at it.
    bool ok = false;
    const int ms = text.toInt(&ok);
    if (!ok || ms < 1)
        return;
    QJsonObject settings = key->getActionData().Settings;
    settings.insert(QStringLiteral("StepTime"), ms);
    key->setThisSettings(settings);
    d->m_stepTimeDebounce->start();
}

void KXPropertyInspectorWidget::onStepTimeDebounceElapsed()
{
    ensureBody();
    d->m_stepTimeDebounce->stop();
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key || !static_cast<DeviceViewSceneKey &>(*key).carouselTimer())
        return;
    static_cast<DeviceViewSceneKey &>(*key).PlayPerformMultiActionLunBo();
    static_cast<DeviceViewSceneKey &>(*key).carouselTimer()->start();
}
