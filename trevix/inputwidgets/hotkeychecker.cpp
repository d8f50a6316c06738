#include "inputwidgets/hotkeychecker.h"

#include "common/utilities.h"
#include "inputwidgets/inspectedkeysource.h"
#include "keys/kxactioncanvaslabel.h"
#include "inputwidgets/uitext.h"
#include "keys/routinehotkeygate.h"
#include "model/actiondata.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QSignalBlocker>
#include <QThread>

namespace {

const QString kRoutineAction = QStringLiteral("com.quenby.trevix.multiactions.routine");
const QString kHotkeyAction = QStringLiteral("com.quenby.trevix.system.hotkey");
constexpr int kModePress = 2;
constexpr int kModePutUp = 3;

// What the system stores for a hotkey slot nobody filled.
const QJsonObject &emptyHotkey()
{
    static const QJsonObject empty{{"KeyCmd", false},    {"KeyCtrl", false},   {"KeyModifiers", 65536},
                                   {"KeyOption", false}, {"KeyShift", false},  {"NativeCode", -1},
                                   {"QTKeyCode", -1},    {"RKeyCmd", false},   {"RKeyCtrl", false},
                                   {"RKeyOption", false}, {"RKeyShift", false}, {"VKeyCode", -1}};
    return empty;
}

QString settingsKey(const QString &actionId)
{
    return QStringLiteral("HotKeyChecker/%1").arg(actionId);
}

} // namespace

struct HotKeyChecker::PImpl
{
    const InspectedKeySource *inspector = nullptr;
    QCheckBox *checkBox = nullptr;
    QLabel *tips = nullptr;
    QString actionId;
};

HotKeyChecker::HotKeyChecker(const InspectedKeySource *inspector, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<PImpl>())
{
    d->inspector = inspector;
    d->checkBox = new QCheckBox(this);
    d->tips = new QLabel(this);
    // Hidden explicitly, so that showing the pane does not show the row either.
    QWidget::setVisible(false);
    if (!inspector) {
        qCritical("HotKeyChecker::PImpl propertyInspector_=%s; checkBox_=%s; tips=%s",
                  qPrintable(QString::number(quintptr(inspector), 16)),
                  qPrintable(QString::number(quintptr(d->checkBox), 16)),
                  qPrintable(QString::number(quintptr(d->tips), 16)));
        return;
    }
    d->checkBox->setCheckable(true);
    d->checkBox->setChecked(true);
    d->checkBox->show();
    setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(uiText(QStringLiteral("SafeHotkey："), QStringLiteral("Safe Hotkey:")), this);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setContentsMargins(0, 0, 0, 0);
    caption->setFixedSize(80, 24);
    d->tips->setFixedSize(16, 16);
    d->tips->setContentsMargins(0, 0, 0, 0);
    d->tips->setPixmap(QPixmap(QStringLiteral(":/images/question.png"))
                           .scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    d->tips->setToolTip(uiText(QStringLiteral("SafeHotkey_tips"), QStringLiteral("Untick to let the hotkey run only its press step.")));
    row->addWidget(caption);
    row->addWidget(d->checkBox);
    row->addWidget(d->tips);
    row->addStretch();

    connect(d->checkBox, &QCheckBox::toggled, this,
            [this](bool checked) { setPersistedCheckState(d->actionId, checked); });
}

HotKeyChecker::~HotKeyChecker() = default;

QCheckBox *HotKeyChecker::checkBox() const
{
    return d->checkBox;
}

QString HotKeyChecker::actionId() const
{
    return d->actionId;
}

void HotKeyChecker::setVisible(bool)
{
    // The guard is switched off: the row never shows (see the class comment).
    QWidget::setVisible(false);
}

void HotKeyChecker::showEvent(QShowEvent *event)
{
    KXActionCanvasLabel *key = inspectedKey(d->inspector);
    if (!key || !shouldShow(key)) {
        hide();
        return;
    }
    d->actionId = key->getActionData().ActionID;
    {
        const QSignalBlocker blocker(d->checkBox);
        d->checkBox->setChecked(getPersistedCheckState(d->actionId));
    }
    QWidget::showEvent(event);
}

bool HotKeyChecker::shouldShow(const KXActionCanvasLabel *key)
{
    if (!key || key->getActionData().UUID != kRoutineAction)
        return false;
    const QJsonArray items = key->getMultiActionData();
    if (items.isEmpty())
        return false;
    QList<QJsonObject> pending;
    for (const QJsonValue &value : items) {
        const ActionData item(value.toObject());
        if (item.UUID != kHotkeyAction)
            continue;
        const int mode = item.Settings.value(QStringLiteral("hotkeyRadioButtonIndex")).toInt(0);
        QList<QJsonObject> entries;
        for (const QJsonValue &hotkey : item.Settings.value(QStringLiteral("Hotkeys")).toArray()) {
            const QJsonObject object = hotkey.toObject();
            if (object != emptyHotkey())
                entries.append(object);
        }
        if (mode == kModePress) {
            pending.append(entries);
        } else if (mode == kModePutUp) {
            for (const QJsonObject &entry : std::as_const(entries))
                pending.removeOne(entry);
        }
    }
    return !pending.isEmpty();
}

bool HotKeyChecker::getPersistedCheckState(const QString &actionId)
{
    return Utilities::settingsValue(settingsKey(actionId), true).toBool();
}

void HotKeyChecker::setPersistedCheckState(const QString &actionId, bool checked)
{
    Utilities::setSettingsValue(settingsKey(actionId), checked);
}

bool HotKeyChecker::safe(const KXActionCanvasLabel *key) { return RoutineHotkeyGate::safe(key); }

void HotKeyChecker::showRoutineIncompleteWarning(QWidget *parent)
{
    RoutineHotkeyGate::showRoutineIncompleteWarning(parent);
}
