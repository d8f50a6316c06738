// What the open, application list, close, text, password, mouse, sound and website panes
// share: their construction, the fill dispatch, the dialogs and the two ways they write.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "inspector/knoblightcolourpane.h"

#include "keys/kxactioncanvaslabel.h"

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
    d->m_dialogs.chooseColor = [](const QColor &initial, const QString &title) {
        return QColorDialog::getColor(initial, nullptr, title);
    };
    createOpenPanes();
    createTextPanes();
    createMousePane();
    createSoundPane();
    createWebsitePane();
    d->m_knobLightPane = new KnobLightColourPane(this, d->m_actionPanes, d->m_dialogs);
    d->m_knobLightPane->wire();
    createCardPane();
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
    key->setSettings(settings);
}

// The whole write path, only when the value differs from the stored one.
void KXPropertyInspectorWidget::storeIfChanged(KXActionCanvasLabel *key, const QString &name, const QJsonValue &value)
{
    if (key->getSettings(-2).value(name) != value)
        writeSetting(name, value);
}
