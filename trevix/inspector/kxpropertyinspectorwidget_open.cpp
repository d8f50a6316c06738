// The open, application list and close panes. A chosen path gives the key its picture (the
// icon of the file or program) and its title (the file's name); the application list keeps
// its own copy of the installed applications in the action's settings.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "inputwidgets/kxdroptextedit.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "inspector/panerows.h"
#include "keys/kxactioncanvaslabel.h"
#include "scenes/kxprofilemanager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStyle>
#include <QTextEdit>

using InspectorDispatch::Pane;

namespace {

// Fallback picture reference in applyOpenTarget: used when a path yields no icon, and when an icon
// could not be written and the key has no picture yet.
const QString kLaunchImage = QStringLiteral("Images/btn_launch");

// A text edit cut down to one line: fixed height, no vertical scroll bar, plain text only. Nothing
// here stops line breaks; createOpenPanes makes Return end the edit, and filePathChanged strips
// the pasted ones.
KXDropTextEdit *pathField(QWidget *parent)
{
    auto *field = new KXDropTextEdit(parent);
    field->setFixedHeight(24);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    field->setAcceptRichText(false);
    return field;
}

// The object name is what a style sheet can select the button by. The file buttons of the open and
// close panes share one name, so a rule for it covers both.
QPushButton *iconButton(QWidget *parent, const QString &objectName, const QString &toolTip, QStyle::StandardPixmap icon)
{
    auto *button = new QPushButton(parent);
    // The style sheet's pictures where the build has them; the style's own icon otherwise.
    button->setIcon(parent->style()->standardIcon(icon));
    button->setObjectName(objectName);
    button->setFixedSize(24, 24);
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The desktop has no ".exe" or ".lnk": programs are files and desktop entries.
QStringList openFilters()
{
    // The first entry accepts every file, so scripts and documents can be picked as well as
    // programs. selectFileExe offers the same two filters in the opposite order.
    return {LanguageUtilities::text("AllFile", "所有文件") + QStringLiteral(" (*)"),
            LanguageUtilities::text("App", "应用程序") + QStringLiteral(" (*.desktop)")};
}

// Reads the picture reference of the key's current state, and gives an empty string when there is
// none.
QString currentImage(KXActionCanvasLabel *key)
{
    const QJsonArray states = key->getStates(-2);
    // The state number is clamped into the array: with two states a number of 5 reads entry 1.
    // Without states the upper bound is max(0, -1) = 0, and at(0) of an empty array gives an
    // undefined value that ends as an empty string.
    const int state = std::clamp(key->getState(-2), 0, std::max(0, int(states.size()) - 1));
    return states.at(state).toObject().value(QStringLiteral("Image")).toString();
}

QString appIconFolder()
{
    // Only names the folder; reloadApps creates it before writing icons there.
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                    + QStringLiteral("/images/appsImage"));
}

} // namespace

// Fills the three pane containers, which must already be in m_panes, and keeps the widgets in
// m_actionPanes for the slots and fill methods. Signals are connected last, when every widget
// exists, so nothing set during construction reaches a slot.
void KXPropertyInspectorWidget::createOpenPanes()
{
    ActionPaneWidgets &w = d->m_actionPanes;

    QWidget *open = d->m_panes.value(Pane::Open);
    QVBoxLayout *openColumn = PaneRows::column(open);
    w.openPath = pathField(open);
    w.openFolderButton = iconButton(open, QStringLiteral("openFolderSelectButton"), LanguageUtilities::text("SelectDir", "选择文件夹"),
                                    QStyle::SP_DirOpenIcon);
    w.openFileButton = iconButton(open, QStringLiteral("openFileSelectButton"), LanguageUtilities::text("SelectFile", "选择文件"),
                                  QStyle::SP_FileIcon);
    QHBoxLayout *pathRow = PaneRows::row(openColumn);
    pathRow->addWidget(PaneRows::caption(open, LanguageUtilities::text("AppOrFile_", "应用/文件：")));
    pathRow->addWidget(w.openPath, 1);
    pathRow->addWidget(w.openFolderButton);
    pathRow->addWidget(w.openFileButton);
    w.openArguments = new QLineEdit(open);
    w.openArguments->setPlaceholderText(LanguageUtilities::text("OpenArgumentsPlaceholder", QStringLiteral(" -arguments1  -arguments2")));
    QHBoxLayout *argumentsRow = PaneRows::row(openColumn);
    argumentsRow->addWidget(PaneRows::caption(open, LanguageUtilities::text("Arguments_", "参数：")));
    argumentsRow->addWidget(w.openArguments, 1);
    QHBoxLayout *noteRow = PaneRows::row(openColumn);
    noteRow->addWidget(PaneRows::indent(open));
    w.openPathMissing = new QLabel(LanguageUtilities::text("OpenPathMissing", "There is no file or folder at this path."), open);
    w.openPathMissing->setObjectName(QStringLiteral("openPathMissing"));
    w.openPathMissing->setFixedHeight(24);
    w.openPathMissing->setStyleSheet(QStringLiteral("color: rgb(255, 120, 100);"));
    QSizePolicy notePolicy = w.openPathMissing->sizePolicy();
    // The hidden note keeps its space, so the pane does not change height when showOpenPathMissing
    // switches it on or off.
    notePolicy.setRetainSizeWhenHidden(true);
    w.openPathMissing->setSizePolicy(notePolicy);
    w.openPathMissing->hide();
    noteRow->addWidget(w.openPathMissing, 1);

    QWidget *apps = d->m_panes.value(Pane::AppList);
    QVBoxLayout *appsColumn = PaneRows::column(apps);
    w.appBox = new QComboBox(apps);
    w.appBox->setFixedHeight(24);
    w.appBox->setStyleSheet(PaneRows::comboBoxStyleSheet());
    QHBoxLayout *appRow = PaneRows::row(appsColumn);
    appRow->addWidget(PaneRows::caption(apps, LanguageUtilities::text("AppName_", "Nombre App")));
    appRow->addWidget(w.appBox, 1);
    w.reloadAppsButton = new QPushButton(LanguageUtilities::text("ReloadApp", "Reload Apps"), apps);
    w.reloadAppsButton->setFixedSize(140, 32);
    w.reloadAppsButton->setStyleSheet(QStringLiteral(
        "QPushButton {    background-color:  rgb(80, 80, 80);    border: 2px solid #2980b9;    color: white;    "
        "padding: 5px;    border-radius: 5px;}QPushButton:hover {    background-color:  rgb(55, 55, 55);    border: 2px "
        "solid #1c6691;}QPushButton:pressed {    background-color: #1f77b4;    border: 2px solid #1c6691;}"));
    QHBoxLayout *reloadRow = PaneRows::row(appsColumn);
    reloadRow->addStretch();
    reloadRow->addWidget(w.reloadAppsButton);
    reloadRow->addStretch();

    QWidget *close = d->m_panes.value(Pane::Close);
    QVBoxLayout *closeColumn = PaneRows::column(close);
    w.closePath = pathField(close);
    w.closeFileButton = iconButton(close, QStringLiteral("openFileSelectButton"), LanguageUtilities::text("SelectFile", "选择文件"),
                                   QStyle::SP_FileIcon);
    QHBoxLayout *closeRow = PaneRows::row(closeColumn);
    closeRow->addWidget(PaneRows::caption(close, LanguageUtilities::text("App_", "应用程序：")));
    closeRow->addWidget(w.closePath, 1);
    closeRow->addWidget(w.closeFileButton);
    w.forceOutBox = new QCheckBox(LanguageUtilities::text("forceOut", "强制退出"), close);
    w.forceOutBox->setFixedSize(200, 24);
    QHBoxLayout *forceRow = PaneRows::row(closeColumn);
    forceRow->addWidget(PaneRows::indent(close));
    forceRow->addWidget(w.forceOutBox);
    forceRow->addStretch();
    // The box is hidden rather than left out, because fillClosePane sets its check mark in every
    // edition.
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("VENTIK-ONE"))
        w.forceOutBox->hide();

    // Both path fields share one slot, which tells them apart by sender(). textChanged also fires
    // for setPlainText: the fill methods hold it off with m_filling, while applyChosenOpenPath
    // relies on it.
    connect(w.openPath, &QTextEdit::textChanged, this, &KXPropertyInspectorWidget::filePathChanged);
    connect(w.closePath, &QTextEdit::textChanged, this, &KXPropertyInspectorWidget::filePathChanged);
    // Return ends the edit: it is no line of the path.
    for (KXDropTextEdit *field : {w.openPath, w.closePath}) {
        field->setEntersWithReturn(true);
        connect(field, &KXDropTextEdit::sigEntered, this, &KXPropertyInspectorWidget::onOpenPathEntered);
    }
    connect(w.openFolderButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::selectDir);
    connect(w.openFileButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::selectFile);
    connect(w.closeFileButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::selectFileExe);
    // textEdited fires for the user's typing only, not for setText, so fillOpenPane can load the
    // field without its slot needing an m_filling test.
    connect(w.openArguments, &QLineEdit::textEdited, this, &KXPropertyInspectorWidget::openArgumentsLineEditContentChanged);
    // currentIndexChanged also fires when code clears or refills the box, so each refill runs with
    // m_filling set.
    connect(w.appBox, &QComboBox::currentIndexChanged, this, &KXPropertyInspectorWidget::onAppChosen);
    connect(w.reloadAppsButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::reloadApps);
    connect(w.forceOutBox, &QCheckBox::stateChanged, this, [this](int state) {
        // setChecked in fillClosePane fires this signal too. Without the m_filling test, showing a
        // key could write its settings.
        KXActionCanvasLabel *key = shownActionCanvasLabel();
        if (!key || d->m_filling)
            return;
        writeKeySettings(key, {{QStringLiteral("forceOut"), state != Qt::Unchecked}});
    });
}

// ---- Paths

// The file information, the key's picture and its title for a path (typed, dropped or
// chosen). A picture that cannot be written leaves the key's picture as it was.
void KXPropertyInspectorWidget::applyOpenTarget(KXActionCanvasLabel *key, const QString &path, bool rememberFolder)
{
    // The path need not exist: filePathChanged passes each changed text of the field, half-typed
    // ones included. Icon, folder and base name all come from this one lookup.
    const FileInformation information = key->getFileInformation(path);
    key->setFileInformation(information);
    if (rememberFolder)
        Utilities::saveOpenFilePath(information.folder);
    // Three results are possible: the name of a newly written icon, the launch picture, or an
    // empty string, which means the key's picture is left alone.
    QString reference = kLaunchImage;
    if (!information.icon.isNull()) {
        // The key is given the short name as its reference; the absolute path serves only for
        // writing the file.
        const QString name = KXProfileManager::instance()->getCustomImagesName(static_cast<const DeviceViewSceneKey &>(*key).getCurrentProfilePath(), QStringLiteral("png"));
        const QString file = key->getCustomImagesAbsolutePath(name);
        if (information.icon.save(file, "PNG", 100)) {
            reference = name;
        } else {
            qWarning().noquote() << "Open action: the picture of" << path << "could not be written to" << file
                                 << "- the key keeps its picture";
            // After a failed write a key that has a picture keeps it, while a key without one gets
            // the launch picture instead of staying blank.
            reference = currentImage(key).isEmpty() ? kLaunchImage : QString();
        }
    }
    if (!reference.isEmpty())
        key->setImage(reference);
    // The title goes in through the title field and replaces the text there, so every path applied
    // also renames the key.
    d->m_titleEdit->setPlainText(information.baseName);
}

// Runs on each change of a path field. It cleans the text, compares it with the stored path, and
// only for a new path renews picture and title and stores it.
void KXPropertyInspectorWidget::filePathChanged()
{
    ensureBody();
    ensureBuilt(PaneGroup::Open);
    // The fill methods set the fields from the key's own data; reacting to that would write back
    // what was just read.
    if (d->m_filling)
        return;
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key)
        return;
    auto *field = qobject_cast<KXDropTextEdit *>(sender());
    // The sound pane's path field arrives at this slot as well and is handed on before the open
    // and close handling.
    if (field == d->m_actionPanes.soundPath) {
        soundPathChanged(key);
        return;
    }
    if (field != d->m_actionPanes.openPath && field != d->m_actionPanes.closePath)
        return;
    QString text = field->toPlainText();
    // A pasted line break is no part of a path either: the field shows the path without it.
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        // The breaks are removed, not replaced: a pasted "/opt/a", line break, "/b" becomes
        // "/opt/a/b".
        text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        // setPlainText would emit textChanged and enter this slot again. It also puts the cursor
        // at the start, hence the move to the end, so that typing carries on after the pasted
        // text.
        const QSignalBlocker quiet(field);
        field->setPlainText(text);
        field->moveCursor(QTextCursor::End);
    }
    QJsonObject settings = key->getSettings(-2);
    // An unchanged path stops here, so setting the field to what is already stored does not
    // replace a title or picture the user has since changed.
    if (text == key->getOpenActionUrl())
        return;
    applyOpenTarget(key, text, true);
    settings.insert(QStringLiteral("path"), text);
    static_cast<DeviceViewSceneKey &>(*key).setSettings(settings);
    // While typing, the note is only ever taken away. Showing it here would flag nearly every
    // half-typed path; that is left to onOpenPathEntered.
    if (field == d->m_actionPanes.openPath && QFileInfo::exists(text))
        d->m_actionPanes.openPathMissing->hide();
}

// Return (or leaving the field, or a drop) ends the edit; the pane then says whether the
// path names anything.
void KXPropertyInspectorWidget::onOpenPathEntered()
{
    ensureBody();
    ensureBuilt(PaneGroup::Open);
    auto *field = qobject_cast<KXDropTextEdit *>(sender());
    // Return leaves the cursor in the field, so the focus is dropped here; a field that has
    // already lost it needs nothing.
    if (field && field->hasFocus())
        field->clearFocus();
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    // The close field arrives here too. It only gives up the focus, because the note belongs to
    // the open pane.
    if (d->m_filling || !key || field != d->m_actionPanes.openPath)
        return;
    showOpenPathMissing(key);
}

// Judges the stored path, not the field's text. An empty path counts as not yet chosen and shows
// no note; a link whose target is gone counts as missing, since QFileInfo::exists follows links.
void KXPropertyInspectorWidget::showOpenPathMissing(KXActionCanvasLabel *key)
{
    const QString path = key->getOpenActionUrl();
    d->m_actionPanes.openPathMissing->setVisible(!path.isEmpty() && !QFileInfo::exists(path));
}

// A dialog's choice: picture and title follow it even when the path stays as stored; a new
// path then runs the field's own change.
void KXPropertyInspectorWidget::applyChosenOpenPath(KXDropTextEdit *field, const QString &path, bool rememberFolder)
{
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    // An empty path means the dialog gave no choice, and everything stays as it was.
    if (path.isEmpty() || !key)
        return;
    // Setting the field works only if the path is new to both field and key. Were it already
    // stored, filePathChanged would stop at its comparison, and picture and title would not follow
    // the choice; that case is applied directly below.
    if (field->toPlainText() != path && path != key->getOpenActionUrl()) {
        field->setPlainText(path); // its change applies picture and title and stores the path
        return;
    }
    applyOpenTarget(key, path, rememberFolder);
    // Reached with a different stored path only when the field already shows the chosen one, so no
    // change signal would come to store it.
    if (path != key->getOpenActionUrl())
        writeKeySettings(key, {{QStringLiteral("path"), path}});
}

void KXPropertyInspectorWidget::selectDir()
{
    ensureBody();
    ensureBuilt(PaneGroup::Open);
    // The dialog starts at the remembered folder. Passing true below lets applyOpenTarget remember
    // the folder of the new choice in turn.
    const QString folder = d->m_dialogs.chooseFolder(LanguageUtilities::text("SelectDir", "选择文件夹"), Utilities::getOpenFilePath());
    applyChosenOpenPath(d->m_actionPanes.openPath, folder, true);
}

void KXPropertyInspectorWidget::selectFile()
{
    ensureBody();
    ensureBuilt(PaneGroup::Open);
    const QString file = d->m_dialogs.chooseFile(LanguageUtilities::text("SelectFile", "选择文件"), Utilities::getOpenFilePath(), openFilters());
    applyChosenOpenPath(d->m_actionPanes.openPath, file, true);
}

void KXPropertyInspectorWidget::selectFileExe()
{
    ensureBody();
    ensureBuilt(PaneGroup::Open);
    // Desktop entries come first here, because the close action is aimed at a program; the choice
    // goes to the close pane's field.
    const QString file = d->m_dialogs.chooseFile(LanguageUtilities::text("SelectFile", "选择文件"), Utilities::getOpenFilePath(),
                                              {LanguageUtilities::text("App", "应用程序") + QStringLiteral(" (*.desktop)"),
                                               LanguageUtilities::text("AllFile", "所有文件") + QStringLiteral(" (*)")});
    applyChosenOpenPath(d->m_actionPanes.closePath, file, false);
}

void KXPropertyInspectorWidget::openArgumentsLineEditContentChanged(const QString &text)
{
    ensureBody();
    ensureBuilt(PaneGroup::Open);
    if (KXActionCanvasLabel *key = shownActionCanvasLabel())
        storeIfChanged(key, QStringLiteral("appArguments"), text);
}

// ---- Application list

void KXPropertyInspectorWidget::onAppChosen(int index)
{
    // An index below 0 means no entry is chosen, as after a clear. It is not written, so the
    // stored "appId" survives.
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_filling || index < 0 || !key)
        return;
    // The setting is a position in the action's stored "applications" array, not an identifier of
    // the program, so it is valid only together with that array.
    writeSetting(QStringLiteral("appId"), index);
    // For a selected sub-action the panel's icon label gets the item's picture; otherwise the key
    // redraws its own. Either way the key's picture is sent afterwards.
    if (inSubActionMode())
        d->m_iconLabel->setPixmap(key->getMultiActionItemPixmap(d->m_selectedSubAction));
    else
        key->updateThisPixmap();
    key->sendThisPixmap();
}

// Scans the installed programs, writes their icons to disk, refills the box and stores list and
// choice in the shown key. Without a key the icons and the box are still renewed.
void KXPropertyInspectorWidget::reloadApps()
{
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    const QString folder = appIconFolder();
    QDir().mkpath(folder);
    Utilities::getApps();
    QJsonArray applications;
    // The path, name and image lists run in parallel: entry i of each belongs to the same program.
    // pathList sets the count, and value(i) gives an empty name or a null image where another list
    // is shorter.
    for (int i = 0; i < Utilities::pathList.size(); ++i) {
        const QString path = Utilities::pathList.at(i);
        // Hashing the path gives a 32-digit hexadecimal name, so slashes and other characters in
        // it cannot disturb the file name. The same path always gives the same name, so a reload
        // overwrites the icon instead of adding another.
        const QString file = folder + QLatin1Char('/')
                             + QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5).toHex())
                             + QStringLiteral(".jpg");
        const QImage icon = Utilities::imageList.value(i);
        // A missing or unwritable icon does not drop the program from the list. Dropping it would
        // shift the later entries against nameList, which fills the box.
        if (!icon.isNull() && !icon.save(file))
            qWarning().noquote() << "Reload Apps: the icon of" << path << "could not be written to" << file;
        applications.append(QJsonObject{{"name", Utilities::nameList.value(i)}, {"path", path}, {"image", file}});
    }
    // The pictures are on disk now, so the copies in memory can go; this must stay after the loop
    // that saves them.
    Utilities::imageList.clear();

    // Adding items to an empty box selects the first one. Without the flag, onAppChosen would
    // store that index and redraw the key before the new list is stored.
    d->m_filling = true;
    d->m_actionPanes.appBox->clear();
    d->m_actionPanes.appBox->addItems(Utilities::nameList);
    d->m_filling = false;
    if (!key)
        return;
    // The action keeps its other settings; only the list and the choice are renewed.
    writeKeySettings(key, {{QStringLiteral("appId"), 0}, {QStringLiteral("applications"), applications}});
    if (inSubActionMode())
        d->m_iconLabel->setPixmap(key->getMultiActionItemPixmap(d->m_selectedSubAction));
    else
        key->updateThisPixmap();
    key->sendThisPixmap();
}

// ---- Fills

void KXPropertyInspectorWidget::fillOpenPane(KXActionCanvasLabel *key)
{
    // setPlainText emits textChanged, and filePathChanged must not take the loaded path for an
    // edit.
    d->m_filling = true;
    d->m_actionPanes.openPath->setPlainText(key->getOpenActionUrl());
    d->m_actionPanes.openArguments->setText(key->getOpenActionArguments());
    d->m_filling = false;
    // Checked each time the pane is filled, so a file deleted since the last visit is reported at
    // once.
    showOpenPathMissing(key);
    d->m_panes.value(Pane::Open)->show();
}

// The box lists the target's own stored applications, so "appId" always names the entry
// shown; an "appId" outside that list shows no entry and stays stored.
void KXPropertyInspectorWidget::fillAppListPane(KXActionCanvasLabel *key)
{
    const QJsonObject settings = key->getSettings(-2);
    QStringList names;
    for (const QJsonValue &entry : settings.value(QStringLiteral("applications")).toArray())
        names << entry.toObject().value(QStringLiteral("name")).toString();
    // A missing "appId" reads as 0, the first entry.
    const int appId = settings.value(QStringLiteral("appId")).toInt(0);
    // Covers the clear, the first item that addItems selects, and the final choice. Otherwise one
    // of these would overwrite an "appId" that is out of range.
    d->m_filling = true;
    d->m_actionPanes.appBox->clear();
    d->m_actionPanes.appBox->addItems(names);
    // With three stored applications, 2 selects the third entry, while 3 or -1 selects none. With
    // an empty list even 0 gives -1.
    d->m_actionPanes.appBox->setCurrentIndex(appId >= 0 && appId < names.size() ? appId : -1);
    d->m_filling = false;
    d->m_panes.value(Pane::AppList)->show();
}

void KXPropertyInspectorWidget::fillClosePane(KXActionCanvasLabel *key)
{
    d->m_filling = true;
    // The close action keeps its path under the same setting as the open action, so the same
    // getter serves both panes.
    d->m_actionPanes.closePath->setPlainText(key->getOpenActionUrl());
    // An action that never stored "forceOut" shows the box unchecked.
    d->m_actionPanes.forceOutBox->setChecked(key->getSettings(-2).value(QStringLiteral("forceOut")).toBool());
    d->m_filling = false;
    d->m_panes.value(Pane::Close)->show();
}
