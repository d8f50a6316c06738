// The context menu of a scene button (copy, paste, delete, share) and the rename dialog.
#include "devicebar/kxdeviceprofilemanagewidget.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "controls/kxradiobutton.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "scenes/kxprofilemanager.h"

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMenu>
#include <QWidgetAction>

// Selects the scene under the pointer, shows the menu and carries out the choice. A null button or
// one without a scene record gets no menu.
void KXDeviceProfileManageWidget::showProfileContextMenu(KXRadioButton *button, const QPoint &position)
{
    if (!button || !profileButtonMap.contains(button))
        return;
    // The scene is selected first because onClickRemoveProfile takes no argument and works on
    // currentClickedButton; otherwise the delete entry would hit whichever scene was selected
    // before.
    if (button != currentClickedButton) {
        button->setChecked(true);
        onClickProfileItem(button);
    }
    // Scene, device and serial number are copied before the menu opens. The menu runs its own
    // event loop, during which the bar can change, and the choice must still apply to what was
    // clicked.
    const ProfileInformation scene = profileButtonMap.value(button);
    const QString device = Utilities::getCurrentDevice();
    const QString serial = Utilities::getCurrentSerialNumber();
    KXProfileManager *store = KXProfileManager::instance();

    QMenu menu(this);
    menu.clear();
    menu.setStyleSheet(QStringLiteral(
        "QMenu { background-color: rgb(71, 71, 71); padding: 4px; } QMenu::spearator { height: 2px; } QMenu::item { "
        "color: rgb(255, 255, 255); background-color: rgb(71, 71, 71); padding: 6px 6px 6px 6px; }QMenu::item:selected "
        "{ background-color: rgb(0, 120, 255); }QMenu::item QLabel { color: rgb(120, 120, 120); background-color: "
        "rgb(71, 71, 71); padding: 6px 6px 6px 3px; }"));
    QAction *copy = menu.addAction(LanguageUtilities::text("CopyT", QStringLiteral("复制")));
    copy->setObjectName(QStringLiteral("copyScene"));
    const QString pasteText = LanguageUtilities::text("PasteT", QStringLiteral("粘贴"));
    QAction *paste = nullptr;
    if (store->canPasteProfileFromClipboard(device, serial)) {
        paste = menu.addAction(pasteText);
    } else {
        // The disabled entry is a label inside a widget action, so the style sheet's QLabel rule
        // paints it grey. Both variants get the same object name below and can be found alike.
        auto *grey = new QWidgetAction(&menu);
        grey->setDefaultWidget(new QLabel(pasteText, &menu));
        grey->setEnabled(false);
        menu.addAction(grey);
        paste = grey;
    }
    paste->setObjectName(QStringLiteral("pasteScene"));
    QAction *remove = menu.addAction(LanguageUtilities::text("Delete", QStringLiteral("删除")));
    remove->setObjectName(QStringLiteral("deleteScene"));
    QAction *share = menu.addAction(LanguageUtilities::text("ShareSelectedScene", QStringLiteral("分享选中的场景")));
    share->setObjectName(QStringLiteral("shareScene"));
    share->setEnabled(KXCoreConfiguration::getSoftwareUUID() == QLatin1String("Quenby"));

    const QPoint global = button->mapToGlobal(position);
    // m_runMenu, when set, takes the place of the blocking exec and returns the chosen action
    // itself.
    QAction *chosen = m_runMenu ? m_runMenu(&menu, global) : menu.exec(global);
    // A dismissed menu yields null. The enabled test matters for m_runMenu, which may hand back a
    // disabled paste or share entry.
    if (!chosen || !chosen->isEnabled())
        return;
    if (chosen == copy)
        store->copyProfileToClipboard(scene);
    else if (chosen == paste)
        store->pasteProfileFromClipboard(device, serial);
    else if (chosen == remove)
        onClickRemoveProfile();
    else if (chosen == share)
        emit sigShareProfile(scene);
}

// Asks for a name and announces the renamed record; it does not write to the button or the map
// itself.
void KXDeviceProfileManageWidget::renameProfileFromContextMenu(KXRadioButton *button)
{
    if (!button || !profileButtonMap.contains(button))
        return;
    ProfileInformation scene = profileButtonMap.value(button);
    const QString title = LanguageUtilities::text("RenameSelectedScene", QStringLiteral("重命名选中的场景"));
    const QString label = LanguageUtilities::text("SceneName", QStringLiteral("场景名称"));
    // Starts as the present name, so m_askText receives it as the text to edit, just as the input
    // dialog does.
    QString text = scene.Name;
    bool accepted = false;
    if (m_askText) {
        accepted = m_askText(this, title, label, text);
    } else {
        text = QInputDialog::getText(this, title, label, QLineEdit::Normal, scene.Name, &accepted);
    }
    // Trimmed before the comparison, so "Work" changed to " Work " counts as no change, and a name
    // of blanks alone is refused.
    text = text.trimmed();
    if (!accepted || text.isEmpty() || text == scene.Name)
        return;
    scene.Name = text;
    // The record carries the new name but keeps its folder name and path, by which onRenameProfile
    // finds the button.
    emit sigRenameProfile(scene);
    // Scenes may share a name; the user is told, since the bar then shows two buttons alike.
    for (auto it = profileButtonMap.cbegin(); it != profileButtonMap.cend(); ++it) {
        // The button's own record is skipped, since it may already hold the new name by now and
        // would report a clash with itself.
        if (it.key() != button && it.value().Name == text) {
            auto *box = new QMessageBox(QMessageBox::Information, KXCoreConfiguration::getSoftwareName(),
                                        LanguageUtilities::text("SceneNameAlsoUsed", "此设备的另一个场景也叫“%1”。全部导出时，其文件名会加上编号。")
                                            .arg(text),
                                        QMessageBox::Ok, this);
            box->setObjectName(QStringLiteral("sceneNameAlsoUsedNotice"));
            // Non-modal and shown without waiting, so the rename does not block on it. The box
            // deletes itself on closing; without that, closed notices would pile up under this
            // widget.
            box->setWindowModality(Qt::NonModal);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->show();
            break;
        }
    }
}
