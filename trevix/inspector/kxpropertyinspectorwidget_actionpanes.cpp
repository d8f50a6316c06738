// What the open, application list, close, text, password, mouse, sound and website panes
// share: their construction on first use, the fill dispatch, the dialogs and the two ways they write.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "inspector/knoblightcolourpane.h"
#include "inspector/networkpacketpane.h"
#include "inspector/touchbarshortcutpane.h"

#include "common/languageutilities.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/custommessagebox.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QPushButton>

using InspectorDispatch::Pane;

void KXPropertyInspectorWidget::createActionPanes()
{
    d->m_dialogs.chooseFolder = [](const QString &caption, const QString &folder) {
        return QFileDialog::getExistingDirectory(nullptr, caption, folder, QFileDialog::ShowDirsOnly);
    };
    d->m_dialogs.chooseFile = [](const QString &caption, const QString &folder, const QStringList &filters) {
        QFileDialog dialog(nullptr, caption, folder);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.setNameFilters(filters);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().join(QString());
    };
    d->m_dialogs.tellRefused = [](const QString &text) {
        LanguageUtilities *texts = LanguageUtilities::instance();
        CustomMessageBox::showWarning(texts, nullptr, texts->getTranslation(QStringLiteral("Warning"), QStringLiteral("警告")),
                                      text, QMessageBox::Ok, QMessageBox::NoButton);
    };
    d->m_dialogs.chooseColor = [](const QColor &initial, const QString &title) {
        return QColorDialog::getColor(initial, nullptr, title);
    };
    createCardDialogs();
}

void KXPropertyInspectorWidget::ensureBuilt(PaneGroup group) const
{
    ensureBody();
    const quint32 bit = 1u << int(group);
    if (d->m_builtGroups & bit)
        return;
    // Marked first: a builder that asks an accessor of its own group builds nothing twice.
    d->m_builtGroups |= bit;
    // Building adds children and connections, not state a caller sees change.
    auto *self = const_cast<KXPropertyInspectorWidget *>(this);
    switch (group) {
    case PaneGroup::Hotkeys:
        self->createHotkeyPanes();
        break;
    case PaneGroup::MultiAction:
        self->createMultiActionPanes();
        break;
    case PaneGroup::Scene:
        self->createScenePane();
        break;
    case PaneGroup::Navigation:
        self->createNavigationPanes();
        break;
    case PaneGroup::Open:
        self->createOpenPanes();
        break;
    case PaneGroup::Text:
        self->createTextPanes();
        break;
    case PaneGroup::Mouse:
        self->createMousePane();
        break;
    case PaneGroup::Sound:
        self->createSoundPane();
        break;
    case PaneGroup::Website:
        self->createWebsitePane();
        break;
    case PaneGroup::KnobLight:
        d->m_knobLightPane = new KnobLightColourPane(self, d->m_actionPanes, d->m_dialogs);
        d->m_knobLightPane->wire();
        break;
    case PaneGroup::Card:
        self->createCardPane();
        break;
    case PaneGroup::TouchbarShortcut:
        d->m_touchbarPane = new TouchbarShortcutPane(self, d->m_panes.value(Pane::TouchbarShortcut));
        break;
    case PaneGroup::Network:
        d->m_networkPane = new NetworkPacketPane(self, d->m_panes.value(Pane::Network));
        d->m_networkPane->wire();
        break;
    }
}

void KXPropertyInspectorWidget::ensurePaneBuilt(Pane pane) const
{
    switch (pane) {
    case Pane::Hotkey:
    case Pane::HotkeySwitch:
        ensureBuilt(PaneGroup::Hotkeys);
        return;
    case Pane::MultiAction:
    case Pane::DelayStep:
        ensureBuilt(PaneGroup::MultiAction);
        return;
    case Pane::Scene:
        ensureBuilt(PaneGroup::Scene);
        return;
    case Pane::Folder:
    case Pane::Page:
    case Pane::Brightness:
    case Pane::KnobBrightnessTip: // shows the brightness pane off a knob
    case Pane::Microphone:
    case Pane::ActionRing:
        ensureBuilt(PaneGroup::Navigation);
        return;
    case Pane::Open:
    case Pane::AppList:
    case Pane::Close:
        ensureBuilt(PaneGroup::Open);
        return;
    case Pane::Text:
    case Pane::Password:
        ensureBuilt(PaneGroup::Text);
        return;
    case Pane::Mouse:
        ensureBuilt(PaneGroup::Mouse);
        return;
    case Pane::Sound:
        ensureBuilt(PaneGroup::Sound);
        return;
    case Pane::Website:
        ensureBuilt(PaneGroup::Website);
        return;
    case Pane::TouchbarShortcut:
        ensureBuilt(PaneGroup::TouchbarShortcut);
        return;
    case Pane::Network:
        ensureBuilt(PaneGroup::Network);
        return;
    default:
        // The tips and the plug-in page come with the panel; the streaming panes are made by
        // their fill (StreamingPanes), which asks the YouTube pane's sign-in once.
        return;
    }
}

void KXPropertyInspectorWidget::ensureActionPanesBuilt() const
{
    for (PaneGroup group : {PaneGroup::Open, PaneGroup::Text, PaneGroup::Mouse, PaneGroup::Sound, PaneGroup::Website,
                            PaneGroup::KnobLight, PaneGroup::Card})
        ensureBuilt(group);
}

bool KXPropertyInspectorWidget::fillActionPane(Pane pane, KXActionCanvasLabel *key)
{
    switch (pane) {
    case Pane::Open:
        fillOpenPane(key);
        return true;
    case Pane::AppList:
        fillAppListPane(key);
        return true;
    case Pane::Close:
        fillClosePane(key);
        return true;
    case Pane::Text:
        fillTextPane(key);
        return true;
    case Pane::Password:
        fillPasswordPane(key);
        return true;
    case Pane::Mouse:
        fillMousePane(key);
        return true;
    case Pane::Sound:
        fillSoundPane(key);
        return true;
    case Pane::Website:
        fillWebsitePane(key);
        return true;
    default:
        return false;
    }
}

// The first steps of the write path only: the target's Settings, stored by the key, not
// recorded as the last edited settings.
void KXPropertyInspectorWidget::writeKeySettings(KXActionCanvasLabel *key, const QJsonObject &values)
{
    QJsonObject settings = key->getSettings(-2);
    for (auto it = values.begin(); it != values.end(); ++it)
        settings.insert(it.key(), it.value());
    static_cast<DeviceViewSceneKey &>(*key).setSettings(settings);
}

// The whole write path, only when the value differs from the stored one.
void KXPropertyInspectorWidget::storeIfChanged(KXActionCanvasLabel *key, const QString &name, const QJsonValue &value)
{
    if (key->getSettings(-2).value(name) != value)
        writeSetting(name, value);
}
