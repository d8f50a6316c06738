/*
 * Lets the user pick a key-cap skin, previews it and sends its pictures to a Varnok keyboard. The
 * chooser is filled from the built-in folders and the slot file; its activated signal leads to
 * onSkinChosen, which draws the preview, saves the index, publishes the picture paths and tells
 * the keyboard. Code that wants all of this emits activated by hand, since setCurrentIndex alone
 * does not. Apply reads the saved index back and starts a transfer on m_pool, whose worker reaches
 * the widgets through calls queued to the GUI thread. Visible and slot indexes can differ, so
 * pictures are looked up through realIndex.
 */
#include "keycapskins/varnokprokeycapskinwidget.h"

#include "common/languageutilities.h"
#include "common/settingsstore.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/utilities_devicemodels.h"
#include "keycapskins/skinpictures.h"
#include "keycapskins/skintransferprogressdialog.h"
#include "keycapskins/varnokskintransfer.h"
#include "kxlibrary/custommessagebox.h"
#include "devicecontrol/devicecontroller.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyleOption>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Short form for the translated texts below. In alertMessage a parameter with the same name hides
// it, so translate before calling there.
QString text(const QString &key, const QString &defaultText)
{
    return LanguageUtilities::instance()->getTranslation(key, defaultText);
}

QString twelveImagesText()
{
    // The two parts join without a space, and the result is both the lookup key and the fallback
    // text. Another spelling would look up another key.
    const QString key = QStringLiteral("keycaps size is not") + QStringLiteral("12");
    return text(key, key);
}

QString notConnectedText()
{
    return text(QStringLiteral("TransferNotConnTipsVarnok"), QStringLiteral("当前设备不是 Varnok 系列或者未连接"));
}

// Takes a model key, not a display name, and accepts any model whose origin type is OriginVarnok.
bool isVarnok(const QString &modelKey) { return DeviceDatasheet::getOriginType(modelKey) == OriginVarnok; }

// The bare QWidget selector also reaches child widgets, which is why the chooser, the buttons, the
// preview labels and the note set style sheets of their own over it.
const char *kPageStyle =
    "QWidget { background-color: rgb(48, 48, 48); } QPushButton { color: white; background-color: rgb(50, 50, 50); "
    "border: 1px solid rgb(122, 122, 122); border-top-left-radius: 5px; border-top-right-radius: 5px; padding: 2px; "
    "outline: none; } QPushButton:hover { background-color: rgb(70, 70, 70); }";

} // namespace

// One list for the whole process, created on first use and shared by all pages. The caller gets a
// reference, so an assignment replaces it for everybody; onSkinChosen does so at each valid
// choice, even when the skin has fewer than twelve pictures.
QStringList &VarnokProKeycapSkinWidget::ListCurrSkinImgAbsolutePaths()
{
    static QStringList currSkinPaths;
    return currSkinPaths;
}

VarnokProKeycapSkinWidget::VarnokProKeycapSkinWidget(std::function<DeviceController *()> currentDevice, QWidget *parent)
    : QWidget(parent), currentDevice_(std::move(currentDevice))
{
    roamingSkinDir_ = QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/varnokkeycap"));
    slotFilePath_ = QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/varnokskin.plist"));

    // A QWidget subclass does not draw its style-sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setStyleSheet(QString::fromLatin1(kPageStyle));

    mainLayout_ = new QVBoxLayout(this);
    mainLayout_->addStretch();
    auto *preview = new QGridLayout;
    preview->setContentsMargins(0, 0, 0, 0);
    preview->setSpacing(12);
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel;
        label->setFixedSize(54, 54);
        label->setAlignment(Qt::AlignCenter);
        label->setScaledContents(true);
        label->setStyleSheet(QStringLiteral("QLabel {background-color: rgb(60,60,60);border: none;border-radius: 10px;}"));
        // Three labels to a row: i = 4 lands in row 1, column 1.
        preview->addWidget(label, i / 3, i % 3, Qt::AlignCenter);
        previewLabels_.append(label);
    }
    mainLayout_->addLayout(preview);
    mainLayout_->addStretch();

    // The preview labels must exist by now: initCombox may already activate the stored entry, and
    // that draws into them. The chooser and the apply button must in turn exist before they are
    // put in the row below.
    initCombox();
    initTransferBtn();
    initProgressDialog();

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch();
    row->addWidget(skinComboBox_);
    row->addWidget(applyButton_);
    row->addStretch();
    mainLayout_->addLayout(row);

    // The keyboard's own built-in skins are the maker's artwork and are not installed with
    // this program: until the user adds a skin the chooser has nothing to offer.
    emptyNote_ = new QLabel(text(QStringLiteral("NoKeycapSkinInstalled"),
                                 QStringLiteral("No key-cap skin is installed. The keyboard's built-in skins are its maker's "
                                                "artwork and do not come with Trevix; a skin you add from the store is "
                                                "listed here.")),
                            this);
    emptyNote_->setObjectName(QStringLiteral("noKeycapSkinNote"));
    emptyNote_->setWordWrap(true);
    emptyNote_->setAlignment(Qt::AlignCenter);
    emptyNote_->setStyleSheet(QStringLiteral("QLabel { color: #D3D3D3; background: transparent; }"));
    mainLayout_->addWidget(emptyNote_);
    mainLayout_->addStretch();
    // Has to come after the row joined the page's layout. That gives the apply button its parent,
    // and showing it without one would open it as a window of its own.
    refreshEmptyNote();
    // An explicit hide keeps the page from appearing together with its parent; it has to be shown
    // explicitly.
    hide();
}

// Shows either the note or the apply button, never both. It does not follow the chooser by itself,
// so call it after a change that can take the list from empty to filled, as onAddKeycapSkin does.
void VarnokProKeycapSkinWidget::refreshEmptyNote()
{
    const bool listed = skinComboBox_->count() > 0;
    emptyNote_->setVisible(!listed);
    // Apply is offered once there is a skin to send.
    applyButton_->setVisible(listed);
}

VarnokProKeycapSkinWidget::~VarnokProKeycapSkinWidget()
{
    // Wait first, delete second: a running transfer still posts progress to the dialog and uses
    // the page as the target of its final call. This blocks the GUI thread until the transfer
    // ends.
    m_pool.waitForDone();
    delete progressDialog_;
}

// Adds nothing of its own; the background comes from the style sheet through WA_StyledBackground.
void VarnokProKeycapSkinWidget::paintEvent(QPaintEvent *event) { QWidget::paintEvent(event); }

// Fills the slots in two passes, built-in folders first and recorded user skins second, so a user
// skin takes over a slot that both claim. It then restores the stored choice, which can already
// send a selection to the keyboard while the page is being built.
void VarnokProKeycapSkinWidget::initCombox()
{
    skinComboBox_ = new SubCombobox<ComboxItemData>(kSlots);
    skinComboBox_->setFixedSize(110, 30);
    skinComboBox_->setEditable(false);
    skinComboBox_->setFocusPolicy(Qt::NoFocus);
    skinComboBox_->setMaxVisibleItems(5);
    skinComboBox_->setStyleSheet(QStringLiteral(
        "QComboBox { padding: 2px; border: 1px solid #2D2D2D; border-radius: 6px; background-color: #3d3d3d; color: "
        "white; padding-left: 25px; } QComboBox QAbstractItemView { background-color: #2D2D2D; color: #FFFFFF; "
        "border-radius: 6px; font-size: 12px; outline: 0px; padding-left: 23px; padding-right: 2px; } "
        "QComboBox::drop-down { width: 15px; right: 0; } QScrollBar { width: 13px; background: #3D3D3D; } "
        "QScrollBar::handle { background: #888888; border-radius: 2px; min-height: 20px; } QScrollBar::add-line, "
        "QScrollBar::sub-line { height: 0px; background: none; } QScrollBar::add-page, QScrollBar::sub-page { "
        "background: none; }"));

    for (int i = 0; i < kSlots; ++i) {
        // Folder numbers start at 1 and slots at 0: slot 0 is z-Style1, slot 4 is z-Style5. A
        // folder that does not exist leaves its slot empty.
        const QString folder = QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("skin"))
                                                        + QStringLiteral("/z-Style%1").arg(i + 1));
        if (QFileInfo(folder).isDir())
            skinComboBox_->set_item(quint32(i), ComboxItemData{QStringLiteral("style%1").arg(i + 1), folder, true});
    }
    for (int j = 0; j < kSlots; ++j) {
        const QString dirName = getKeycapSkinIni(qint8(j));
        // A recorded skin must still yield all twelve pictures. If one file is gone, the slot
        // keeps what the first pass put there, or stays empty; the record itself is not changed.
        if (dirName.isEmpty() || listRoamingSkinImgAbsolutePaths(dirName).size() != kImages)
            continue;
        QString name = getManifestObject(dirName).value(QLatin1String("Name")).toString();
        if (name.isEmpty())
            name = QStringLiteral("style%1").arg(j + 1);
        skinComboBox_->set_item(quint32(j), ComboxItemData{name, getRoamingSkinAbsoluteDir(dirName), false});
    }
    // Qt sends activated when the user picks an entry, not when code calls setCurrentIndex, so a
    // plain refresh of the selection does not reach the keyboard. The connection must stand before
    // the emit at the end of this method.
    connect(skinComboBox_, QOverload<int>::of(&QComboBox::activated), this, &VarnokProKeycapSkinWidget::onSkinChosen);

    const int stored = Utilities::getSkinCap();
    const int listed = skinComboBox_->count();
    if (listed == 0)
        return;
    // The stored index may come from a longer list or be negative. With three entries, 7 becomes 2
    // and -1 becomes 0.
    const int chosen = stored < listed ? qMax(0, stored) : listed - 1;
    skinComboBox_->setCurrentIndex(chosen);
    // Runs onSkinChosen for the restored entry, so the preview, the shared path list and the
    // keyboard match it from the start.
    emit skinComboBox_->activated(chosen);
}

void VarnokProKeycapSkinWidget::initTransferBtn()
{
    applyButton_ = new QPushButton;
    applyButton_->setObjectName(QStringLiteral("applyKeycapSkinButton"));
    applyButton_->setFixedSize(28, 30);
    applyButton_->setIcon(QIcon(QStringLiteral(":/images/apply.png")));
    applyButton_->setIconSize(QSize(28, 28));
    applyButton_->setToolTip(text(QStringLiteral("applyVarnok"), QStringLiteral("应用")));
    applyButton_->setStyleSheet(QStringLiteral(
        "QPushButton { border-style: outset; border-radius: 3px; padding: 6px; }QPushButton:hover { "
        "background-color: #148CD2; }QPushButton:pressed { background-color: #005CA3; }"));
    connect(applyButton_, &QPushButton::clicked, this, &VarnokProKeycapSkinWidget::onTransButttonClicked);
    // Stays hidden until refreshEmptyNote finds an entry to send.
    applyButton_->hide();
}

void VarnokProKeycapSkinWidget::initProgressDialog()
{
    // Created without a parent, so no other widget deletes it; the destructor does.
    progressDialog_ = new SkinTransferProgressDialog;
}

void VarnokProKeycapSkinWidget::onSkinChosen(int visibleIndex)
{
    // An index without an entry gives -1 and is refused here, before anything is saved or sent.
    const int real = skinComboBox_->realIndex(visibleIndex);
    if (real < 0 || real >= kSlots) {
        qCritical() << "skinComboBox_, QOverload<int>::of(&QComboBox::activated) failed, skinInfo_ptr is invaild.";
        return;
    }
    const QStringList images = listSkinImgAbsolutePaths(skinComboBox_->items().at(real));
    updateSkinLabels(images);
    // The visible index is saved, not the slot. With slot 0 empty, the skin in slot 1 is saved as
    // 0. onTransButttonClicked reads this value back to know what to send.
    Utilities::saveSkinCap(visibleIndex);
    ListCurrSkinImgAbsolutePaths() = images;
    emit sigComboxIdxChanged(visibleIndex, Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());
    // The keyboard reports the index back as its current style, so it is the visible one.
    if (DeviceController *current = device())
        current->selectKeycapSkin(visibleIndex);
}

// Moves the chooser to the stored entry, with the same limits as initCombox but without activated:
// the preview stays as it is and nothing goes to the keyboard.
void VarnokProKeycapSkinWidget::updateKeycapSkinWidget()
{
    const int stored = Utilities::getSkinCap();
    const int listed = skinComboBox_->count();
    if (listed == 0)
        return;
    skinComboBox_->setCurrentIndex(stored < listed ? qMax(0, stored) : listed - 1);
}

// Only joins the names; whether the folder exists is checked by the callers that read pictures
// from it.
QString VarnokProKeycapSkinWidget::getRoamingSkinAbsoluteDir(const QString &skinDirName) const
{
    return QDir(roamingSkinDir_).filePath(skinDirName);
}

// Reads the file anew at every call. A file that cannot be opened or is not valid JSON gives an
// empty object, so the callers then see no name and zero key caps instead of an error.
QJsonObject VarnokProKeycapSkinWidget::getManifestObject(const QString &skinDirName) const
{
    QFile file(QDir(getRoamingSkinAbsoluteDir(skinDirName)).filePath(QStringLiteral("manifest.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonArray VarnokProKeycapSkinWidget::getKeycapsArray(const QString &skinDirName) const
{
    return getManifestObject(skinDirName).value(QLatin1String("keycaps")).toArray();
}

// A Name that is missing or not a string becomes the word null, so the entry has some text to
// show. An empty string in the manifest is passed on as it is.
QString VarnokProKeycapSkinWidget::getKeycapName(const QString &skinDirName) const
{
    const QJsonValue name = getManifestObject(skinDirName).value(QLatin1String("Name"));
    return name.isString() ? name.toString() : QStringLiteral("null");
}

// Returns the picture paths in manifest order. An entry that fails a check is left out without a
// message, so a result can be shorter than twelve, and callers must compare its size with kImages:
// one missing file gives eleven paths.
QStringList VarnokProKeycapSkinWidget::listRoamingSkinImgAbsolutePaths(const QString &skinDirName) const
{
    if (roamingSkinDir_.isEmpty())
        return {};
    const QString folder = getRoamingSkinAbsoluteDir(skinDirName);
    if (!QFileInfo(folder).isDir())
        return {};
    const QJsonArray keycaps = getKeycapsArray(skinDirName);
    if (keycaps.size() != kImages)
        return {};
    QStringList paths;
    for (const QJsonValue &entry : keycaps) {
        if (!entry.isObject())
            continue;
        const QJsonObject keycap = entry.toObject();
        const QString relative = keycap.value(QLatin1String("path")).toString();
        // A downloaded manifest names files of its own skin only: no absolute paths, no way out.
        if (relative.isEmpty() || QDir::isAbsolutePath(relative) || !Utilities::isPathInside(folder, relative))
            continue;
        // canonicalFilePath is empty for a file that does not exist, and the test below drops such
        // an entry. An entry with an empty name is dropped too, even if its picture is there.
        const QString path = QFileInfo(QDir(folder).filePath(relative)).canonicalFilePath();
        if (!keycap.value(QLatin1String("name")).toString().isEmpty() && !path.isEmpty() && QFileInfo(path).isFile())
            paths.append(path);
    }
    return paths;
}

// Full paths of the skin folders, sorted by name, whether or not a slot uses them. If the parent
// folder is missing the list is empty.
QStringList VarnokProKeycapSkinWidget::listRoamingAllSkinDir() const
{
    if (roamingSkinDir_.isEmpty())
        return {};
    QStringList folders;
    for (const QFileInfo &entry : QDir(roamingSkinDir_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders.append(entry.absoluteFilePath());
    return folders;
}

QStringList VarnokProKeycapSkinWidget::listSkinImgAbsolutePaths(const ComboxItemData &item) const
{
    // Starts with twelve empty places so that a built-in picture can go straight to its own
    // position; places left unfilled are removed further down.
    QStringList paths(kImages);
    if (item.isBuiltIn) {
        const QDir folder(item.path);
        // Two series of six: 0_1.jpg to 0_6.jpg go to places 0 to 5, 1_1.jpg to 1_6.jpg to places
        // 6 to 11. For k = 2 these are places 1 and 7. A picture of the second series is looked
        // for only if its partner in the first exists.
        for (int k = 1; k <= 6; ++k) {
            const QString first = folder.filePath(QStringLiteral("0_%1.jpg").arg(k));
            if (!QFileInfo(first).isFile())
                continue;
            paths[k - 1] = first;
            const QString second = folder.filePath(QStringLiteral("1_%1.jpg").arg(k));
            if (QFileInfo(second).isFile())
                paths[k + 5] = second;
        }
    } else if (QFileInfo(item.path).isDir()) {
        // The last part of the path is the skin's folder name, from which the manifest is read
        // again. Its order does not survive the sort below, so file names decide which key gets
        // which picture.
        paths = listRoamingSkinImgAbsolutePaths(QFileInfo(item.path).fileName());
    }
    // Makes the size of the list the number of pictures found, which transferSpecifyComboxIdxSkin
    // compares with kImages.
    paths.removeAll(QString());
    // Natural order: a user skin's 10.jpg goes after its 9.jpg, not to key 2.
    std::sort(paths.begin(), paths.end(),
              [](const QString &a, const QString &b) { return myCompareFileNames(QFileInfo(a), QFileInfo(b)); });
    return paths;
}

QString VarnokProKeycapSkinWidget::getKeycapSkinIni(qint8 slot) const
{
    SettingsStore slotFile(slotFilePath_);
    // Keys count from 1, so slot 0 is VarnokPro/1. A slot without a record gives an empty string,
    // which initCombox skips.
    return slotFile.value(QStringLiteral("VarnokPro/%1").arg(int(slot) + 1), QString()).toString();
}

void VarnokProKeycapSkinWidget::setKeycapSkinIni(qint8 slot, const QString &skinDirName) const
{
    SettingsStore slotFile(slotFilePath_); // checked write when it goes
    slotFile.setValue(QStringLiteral("VarnokPro/%1").arg(int(slot) + 1), skinDirName);
}

void VarnokProKeycapSkinWidget::updateSkinLabels(const QStringList &paths) const
{
    // The preview needs six paths and uses the first six. With fewer, the earlier pictures stay in
    // place.
    if (paths.size() < previewLabels_.size())
        return;
    for (int i = 0; i < previewLabels_.size(); ++i) {
        QLabel *label = previewLabels_.at(i);
        const QImage source(paths.at(i));
        const QImage scaled =
            source.isNull() ? QImage() : source.scaled(label->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // A picture that does not load still gets an image, fully transparent and of the label's
        // size, so the previous skin's key cap does not remain visible.
        QImage rounded(scaled.isNull() ? label->size() : scaled.size(), QImage::Format_ARGB32_Premultiplied);
        rounded.fill(Qt::transparent);
        if (!scaled.isNull()) {
            // The painter lives in this block so that it has finished with the image before the
            // image is turned into a pixmap.
            QPainter painter(&rounded);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath clip;
            clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(rounded.size())), 12, 12);
            painter.setClipPath(clip);
            painter.drawImage(0, 0, scaled);
        }
        label->setPixmap(QPixmap::fromImage(rounded));
        // Records which file the label stands for, even if that file did not load.
        label->setProperty("picturePath", paths.at(i));
    }
}

void VarnokProKeycapSkinWidget::alertMessage(const QString &title, const QString &text) const
{
    // The message box needs a non-const parent, while const methods must be able to call this one.
    auto *self = const_cast<VarnokProKeycapSkinWidget *>(this);
    if (CustomMessageBox::hasAnswerer()) {
        CustomMessageBox::showCritical(LanguageUtilities::instance(), self, title, text);
        return;
    }
    // Modal but not a nested event loop: the page's callers (account downloads, the settings
    // window's signals) go on, and nothing waits for the one OK button.
    CustomMessageBox::Request request;
    request.kind = CustomMessageBox::Kind::Critical;
    request.texts = LanguageUtilities::instance();
    request.parent = self;
    request.title = title;
    request.text = text;
    QMessageBox *box = CustomMessageBox::createBox(request);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Whatever runs the dialog, callers go on only when the result is QDialog::Accepted. A runDialog
// function must therefore return a QDialog result code.
int VarnokProKeycapSkinWidget::exec(QDialog *dialog)
{
    return runDialog ? runDialog(dialog) : dialog->exec();
}

QDialog *VarnokProKeycapSkinWidget::makeConfirmDialog()
{
    auto *dialog = new QDialog(this);
    dialog->setModal(true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A zero-width space: the title bar shows no text although the title is not an empty string.
    dialog->setWindowTitle(QString(QChar(0x200B)));
    dialog->setWindowFlags((dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowCloseButtonHint);
    dialog->setFixedSize(205, 120);
    dialog->setStyleSheet(QStringLiteral(
        "QDialog { background-color: #2D2D2D; color: white; border: 1px solid #555; border-radius: 8px; } QLabel { "
        "color: white; qproperty-alignment: AlignLeft; } QPushButton { background-color: #555555; color: white; "
        "min-width: 40px; min-height: 15px; border-radius: 4px; font-size: 9pt; padding: 2px 6px; } "
        "QPushButton:pressed { background-color: #388E3C; } QPushButton:hover { background-color: #45a049; } "
        "QPushButton[role=\"reject\"] { background-color: #f44336; } QPushButton[role=\"reject\"]:hover { "
        "background-color: #d32f2f; } QPushButton[role=\"reject\"]:pressed { background-color: #b71c1c; } "
        "QCheckBox { color: white; }"));
    auto *layout = new QVBoxLayout(dialog);
    layout->setSpacing(4);
    auto *label = new QLabel(text(QStringLiteral("TransferSpaceTips"),
                                  QStringLiteral("检测到您的设备当前皮肤数\n量已达上限，请问是否要替\n换已有的皮肤风格之一？")));
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *row = new QHBoxLayout;
    row->setSpacing(20);
    row->setContentsMargins(0, 0, 0, 0);
    auto *confirm = new QPushButton(text(QStringLiteral("Confirm"), QStringLiteral("确认")));
    auto *cancel = new QPushButton(text(QStringLiteral("Cancel"), QStringLiteral("取消")));
    // The style sheet above selects on this property to colour the button red. It is set before
    // the dialog is shown, so the style already finds it.
    cancel->setProperty("role", QStringLiteral("reject"));
    connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(confirm);
    row->addWidget(cancel);
    layout->addLayout(row);
    return dialog;
}

QInputDialog *VarnokProKeycapSkinWidget::makeSelectDialog()
{
    auto *dialog = new QInputDialog(this);
    dialog->setModal(true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QString(QChar(0x200B)));
    dialog->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    dialog->setLabelText(text(QStringLiteral("ReplaceTips"), QStringLiteral("选择您要替换的皮肤风格")));
    dialog->setOkButtonText(text(QStringLiteral("Ok"), QStringLiteral("确认")));
    dialog->setCancelButtonText(text(QStringLiteral("Cancel"), QStringLiteral("取消")));
    QStringList names;
    // Same order and same skipping of empty slots as in SubCombobox::refresh_items, so a row here
    // has the same number as the entry in the chooser.
    for (const ComboxItemData &item : skinComboBox_->items()) {
        if (!item.isEmpty())
            names.append(item.name);
    }
    dialog->setComboBoxItems(names);
    dialog->setStyleSheet(QStringLiteral(
        "QDialog { background-color: #2D2D2D; color: white; border: 1px solid #555; border-radius: 8px; } QLabel { "
        "font-size: 14px; color: white; qproperty-alignment: AlignCenter; } QComboBox { background-color: #3C3C3C; "
        "color: white; border: 1px solid #555; border-radius: 4px; padding: 2px; } QComboBox QAbstractItemView { "
        "background-color: #3C3C3C; color: white; selection-background-color: #555; } QPushButton { "
        "background-color: #3C3C3C; color: white; border: 1px solid #555; border-radius: 4px; padding: 4px; "
        "min-width: 60px; } QPushButton:hover { background-color: #555; } QPushButton:pressed { background-color: "
        "#666; }"));
    return dialog;
}

// Puts an installed skin into a slot, records it and selects it. The second argument is not used,
// as the displayed name comes from the manifest. The keyboard need not be open here, but the
// current model must be a Varnok one.
void VarnokProKeycapSkinWidget::onAddKeycapSkin(const QString &skinDirName, const QString &)
{
    if (!isVarnok(Utilities::getCurrentDevice())) {
        alertMessage(text(QStringLiteral("Tips"), QStringLiteral("提示")), notConnectedText());
        return;
    }
    // Counts the manifest's entries, not the files behind them. Missing files are noticed when the
    // paths are listed, for example before a transfer.
    if (getKeycapsArray(skinDirName).size() != kImages) {
        alertMessage(text(QStringLiteral("Tips"), QStringLiteral("提示")), twelveImagesText());
        return;
    }
    const ComboxItemData item{getKeycapName(skinDirName), getRoamingSkinAbsoluteDir(skinDirName), false};
    int index = -1;
    if (skinComboBox_->nonEmptyCount() != kSlots) {
        // add_item returns a slot, yet it serves as a visible index below. The two agree because
        // the first empty slot is taken and all slots before it are filled: with 0, 1 and 3 in
        // use, the skin goes to slot 2 and becomes entry 2.
        index = skinComboBox_->add_item(item);
    } else {
        if (exec(makeConfirmDialog()) != QDialog::Accepted)
            return;
        QInputDialog *select = makeSelectDialog();
        QPointer<QInputDialog> guard(select);
        if (exec(select) != QDialog::Accepted)
            return;
        auto *box = guard ? guard->findChild<QComboBox *>() : nullptr;
        if (!box) {
            qCritical() << "VarnokProKeycapSkinWidget::onAddKeycapSkin failed, selectComboBox is invaild.";
            return;
        }
        index = box->currentIndex();
        skinComboBox_->replace_item(quint32(index), item);
    }
    // Checked against the count after the change, so the entry just added is included.
    if (index < 0 || index >= skinComboBox_->nonEmptyCount()) {
        qCritical() << "VarnokProKeycapSkinWidget::onAddKeycapSkin failed, selectIdx is invaild.";
        return;
    }
    // Written by slot, so that initCombox finds the skin in the same place at the next start.
    setKeycapSkinIni(qint8(index), skinDirName);
    refreshEmptyNote();
    updateSkinLabels(listRoamingSkinImgAbsolutePaths(skinDirName));
    // Changing a slot rebuilt the list, which moved the selection back to the first entry. The
    // emit below then does the rest of a choice: preview, saved index and the message to the
    // keyboard.
    skinComboBox_->setCurrentIndex(index);
    emit skinComboBox_->activated(index);
}

void VarnokProKeycapSkinWidget::onTransButttonClicked(bool)
{
    DeviceController *current = device();
    // Stricter than the check for adding a skin: there must be a device object, it must be open
    // and it must be a Varnok model.
    if (!current || !current->isOpen() || !isVarnok(current->modelKey())) {
        alertMessage(text(QStringLiteral("Tips"), QStringLiteral("提示")), notConnectedText());
        return;
    }
    // Read before the question is asked, so the skin sent is the one that was chosen when the
    // button was pressed.
    const int visibleIndex = Utilities::getSkinCap();
    const QMessageBox::StandardButton answer = CustomMessageBox::showQuestion(
        LanguageUtilities::instance(), nullptr, text(QStringLiteral("Tips"), QStringLiteral("提示")),
        text(QStringLiteral("IsApplyVarnok"), QStringLiteral("是否应用")), QMessageBox::Yes | QMessageBox::No,
        QMessageBox::NoButton);
    if (answer == QMessageBox::Yes)
        transferSpecifyComboxIdxSkin(visibleIndex);
}

// Checks everything on the GUI thread, then hands the work to m_pool and returns at once. A call
// refused by one of the checks sends neither the started nor the finished signal.
void VarnokProKeycapSkinWidget::transferSpecifyComboxIdxSkin(int visibleIndex)
{
    const int real = skinComboBox_->realIndex(visibleIndex);
    if (real < 0 || real >= kSlots) {
        qCritical() << "skinComboBox_, QOverload<int>::of(&QComboBox::activated) failed, skinInfo_ptr is invaild.";
        return;
    }
    const QStringList images = listSkinImgAbsolutePaths(skinComboBox_->items().at(real));
    if (images.size() != kImages) {
        alertMessage(text(QStringLiteral("Tips"), QStringLiteral("提示")), twelveImagesText());
        return;
    }
    bool idle = false;
    // Test and set in one step, placed after the other checks so that their early returns cannot
    // leave the flag set. The call queued at the end of the transfer clears it.
    if (!m_transferring.compare_exchange_strong(idle, true))
        return; // one transfer at a time: a second would interleave its pictures
    // Sent once the flag is set, so a receiver that asks isTransferring gets true.
    emit sigTransferSkinStarted(QString(), QString());

    VarnokSkinTransfer transfer;
    // The device is asked for again, since the keyboard may have gone while the question was open.
    // Without one, a default handle goes into the transfer.
    transfer.device = device() ? device()->transferHandle() : DeviceTransferHandle();
    transfer.pictures = images;
    // slotIndex is the entry the caller asked for, keyIndex the one now selected in the chooser.
    // They differ if this is called for an entry that is not selected.
    transfer.slotIndex = visibleIndex;
    transfer.keyIndex = skinComboBox_->currentIndex();
    transfer.sleep = m_sleep;
    QPointer<QProgressDialog> progress = progressDialog_;
    // Called during the run on the pool's thread, where widgets must not be touched, so the value
    // is queued to the dialog's own thread.
    transfer.progress = [progress](int percent) {
        if (QProgressDialog *dialog = progress.data())
            QMetaObject::invokeMethod(dialog, [dialog, percent] { dialog->setValue(percent); }, Qt::QueuedConnection);
    };
    QPointer<VarnokProKeycapSkinWidget> page(this);
    // The worker has its own copy of the picture list and the indexes, so choosing another skin
    // meanwhile does not change what is being sent.
    m_pool.start([transfer, page, this] {
        const VarnokSkinTransfer::Outcome outcome = transfer.run();
        // The page is the context of the queued call: if it is destroyed before the call is
        // delivered, Qt drops the call, and the code inside does not run on a dead page.
        QMetaObject::invokeMethod(page.data(), [this, outcome] {
            progressDialog_->close();
            // Cleared before the messages and the finished signal, so a receiver of that signal
            // can start the next transfer right away.
            m_transferring = false;
            // Said in this page's own words: a picture that does not load leaves the skin
            // without its twelve, a lost keyboard is not connected.
            if (outcome == VarnokSkinTransfer::Outcome::PictureFailed)
                alertMessage(text(QStringLiteral("TransferFailed"), QStringLiteral("传输失败")), twelveImagesText());
            else if (outcome != VarnokSkinTransfer::Outcome::Sent)
                alertMessage(text(QStringLiteral("TransferFailed"), QStringLiteral("传输失败")), notConnectedText());
            // Sent after success and failure alike, so it tells only that the transfer is over.
            // The failure box opened above does not hold it back, because open returns at once.
            emit sigTransferSkinFinished(QString(), QString());
        }, Qt::QueuedConnection);
    });
}
