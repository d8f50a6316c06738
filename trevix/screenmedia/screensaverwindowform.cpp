/*
 * Builds the path, position, progress and upload rows inside a window handed to it, and keeps them
 * in step with an upload. The widgets themselves hold the state: the bar's value and maximum tell
 * whether a transfer is unfinished, and the enabled inputs tell whether a new one may start.
 * setMaxProgressSize opens a transfer and locks the inputs; uploadFinished or a status message
 * unlocks them. The bar and the status label share one row and take turns being visible.
 */
#include "screenmedia/screensaverwindowform.h"

#include "common/customstyleitemdelegate.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "controls/captioncolumn.h"
#include "kxlibrary/custommessagebox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSize>
#include <QVBoxLayout>

namespace {

QLabel *rowLabel(QWidget *window, const QString &caption)
{
    auto *label = new QLabel(caption, window);
    // The constructor finds the captions again by this object name to align them, so both places
    // must use the same one.
    label->setObjectName(QStringLiteral("rowCaption"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QString comboStyleSheet()
{
    QFile file(QStringLiteral(":/qss/QComboBox.qss"));
    // If the resource cannot be opened, the empty sheet leaves the box with the styling it gets
    // from the window.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Every widget is made a child of the window, which owns and deletes it. The form only refers to
// them and must not be used once the window is gone.
ScreensaverWindowForm::ScreensaverWindowForm(QWidget *window, const QStringList &positions)
{
    auto *layout = new QVBoxLayout(window);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(rowLabel(window, LanguageUtilities::text("Path_", "路径：")));
    pathEdit = new QLineEdit(window);
    pathEdit->setFixedHeight(30);
    pathEdit->setPlaceholderText(LanguageUtilities::text("ScreensaverPathPlaceholderText", "请输入需要更新的屏保路径"));
    pathRow->addWidget(pathEdit, 1);
    chooseButton = new QPushButton(window);
    chooseButton->setObjectName(QStringLiteral("SelectScreensaver"));
    chooseButton->setFixedHeight(30);
    const QIcon chooseIcon(QStringLiteral(":/images/select_icon.png"));
    chooseButton->setIcon(chooseIcon);
    // Without its picture the button would be an empty box.
    if (chooseIcon.availableSizes().isEmpty())
        chooseButton->setText(QStringLiteral("..."));
    chooseButton->setToolTip(LanguageUtilities::text("SelectScreensaver", "选择屏保"));
    pathRow->addWidget(chooseButton);
    layout->addLayout(pathRow);

    auto *positionRow = new QHBoxLayout;
    positionRow->setContentsMargins(0, 0, 0, 0);
    positionRow->addWidget(rowLabel(window, LanguageUtilities::text("ScreensaverLocation_", "屏保位置：")));
    positionBox = new QComboBox(window);
    positionBox->setFixedHeight(30);
    positionBox->setMaxVisibleItems(10);
    positionBox->addItems(positions);
    positionBox->setCurrentIndex(0);
    positionBox->setItemDelegate(new CustomStyleItemDelegate(positionBox));
    // The drop-down list lives in a top-level widget of its own, so its frame and background have
    // to be changed there and not on the combo box.
    if (QWidget *popup = positionBox->view() ? positionBox->view()->window() : nullptr) {
        popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        popup->setAttribute(Qt::WA_TranslucentBackground);
    }
    positionBox->setStyleSheet(comboStyleSheet());
    positionRow->addWidget(positionBox, 1);
    layout->addLayout(positionRow);

    auto *progressRow = new QHBoxLayout;
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->addWidget(rowLabel(window, LanguageUtilities::text("UploadProgress_", "上传进度：")));
    progressBar = new QProgressBar(window);
    progressBar->setFixedHeight(30);
    progressBar->setAlignment(Qt::AlignCenter);
    progressBar->setMinimum(0);
    progressBar->setValue(0);
    progressRow->addWidget(progressBar, 1);
    statusLabel = new QLabel(window);
    statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    statusLabel->hide();
    progressRow->addWidget(statusLabel, 1);
    layout->addLayout(progressRow);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    uploadButton = new QPushButton(LanguageUtilities::text("UpdateScreensaver", "更新屏保"), window);
    uploadButton->setObjectName(QStringLiteral("UpdateScreensaver"));
    uploadButton->setFixedHeight(30);
    buttonRow->addWidget(uploadButton);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);

    // Always a window of its own, whatever parent it was given.
    window->setParent(nullptr);
    window->setAttribute(Qt::WA_ShowModal);
    // This replaces the whole set of flags. It follows the setParent call, which has already made
    // the widget top-level.
    window->setWindowFlags(Qt::WindowCloseButtonHint);
    window->setWindowTitle(LanguageUtilities::text("UpdateScreensaver", "更新屏保"));
    window->setStyleSheet(QStringLiteral(
        "QWidget { background-color: rgb(45, 45, 45); }QLabel { color: rgb(255, 255, 255); }QLineEdit { color: "
        "rgb(255, 255, 255); border: 1px solid rgb(122, 122, 122); }QPushButton {   color: rgb(255, 255, 255); "
        "background-color: rgb(50, 50, 50);   border: 1px solid rgb(122, 122, 122); border-radius: 5px 5px 0px 0px;   "
        "padding: 5px;}QPushButton:hover { background-color: rgb(60, 60, 60); }QPushButton:focus { outline: none; }"));
    // The row captions share one column, 80 px or as wide as the longest caption of the
    // language in use, and the window widens with it.
    QList<QLabel *> captions;
    for (QLabel *label : window->findChildren<QLabel *>(QStringLiteral("rowCaption"), Qt::FindDirectChildrenOnly))
        captions << label;
    // Fitting comes before the size is taken, because the captions' width is part of the layout's
    // minimum. A minimum of 410 gives a window 480 wide, one of 520 gives 520; the height stays
    // 160.
    CaptionColumn::fit(captions, 80, 30);
    window->setFixedSize(qMax(480, layout->minimumSize().width()), 160);
    window->hide();
}

// The window can be shown again after a close in mid-upload, when no finish or error reached it to
// unlock the inputs. They are therefore enabled here, and the old path, position and status go.
void ScreensaverWindowForm::resetForShow()
{
    pathEdit->clear();
    positionBox->setCurrentIndex(0);
    clearProgress();
    setInputsEnabled(true);
}

void ScreensaverWindowForm::clearProgress()
{
    progressBar->setValue(0);
    progressBar->show();
    statusLabel->hide();
}

void ScreensaverWindowForm::setInputsEnabled(bool enabled)
{
    pathEdit->setEnabled(enabled);
    positionBox->setEnabled(enabled);
    uploadButton->setEnabled(enabled);
}

// Starts the display of a transfer. size is in the same unit as the steps later given to
// updateUploadProgress. The upload button stays locked until the transfer ends, so a second one
// cannot be started from it.
void ScreensaverWindowForm::setMaxProgressSize(int size)
{
    progressBar->setMaximum(size);
    progressBar->setValue(0);
    progressBar->show();
    statusLabel->hide();
    setInputsEnabled(false);
}

// The full bar is the sign of a finished upload: a progress step equal to the maximum is
// left to uploadFinished.
void ScreensaverWindowForm::updateUploadProgress(int progress)
{
    // With a maximum of 500, a step of 499 moves the bar while 500 leaves it where it was.
    // transferUnfinished thus stays true until uploadFinished fills the bar.
    if (progress != progressBar->maximum())
        progressBar->setValue(progress);
}

void ScreensaverWindowForm::uploadFinished()
{
    // Filling the bar makes transferUnfinished false, so closing the window from now on drops no
    // queued writes.
    progressBar->setValue(progressBar->maximum());
    setInputsEnabled(true);
}

void ScreensaverWindowForm::uploadError(const QString &errorString)
{
    // The error text is appended as it comes, with no separator in between.
    showStatus(LanguageUtilities::text("FailedToUpload", "上传失败") + errorString);
}

void ScreensaverWindowForm::exceededLogoSizeLimit()
{
    showStatus(LanguageUtilities::text("FileSizeExceededLimitSize", "文件大小已超过限制大小！"));
}

// Ends a transfer with a message. The bar is hidden but keeps its value, so transferUnfinished
// still judges by the last step shown. The inputs are unlocked for another try.
void ScreensaverWindowForm::showStatus(const QString &text)
{
    progressBar->hide();
    statusLabel->setText(text);
    statusLabel->show();
    setInputsEnabled(true);
}

bool ScreensaverWindowForm::transferUnfinished() const
{
    // 400 of 1000 is unfinished, 1000 of 1000 is not. A maximum of 0 means there is nothing to
    // measure and also answers false.
    return progressBar->maximum() > 0 && progressBar->maximum() != progressBar->value();
}

void ScreensaverWindowForm::refuseEmptyPath()
{
    CustomMessageBox::showError(LanguageUtilities::instance(), nullptr, LanguageUtilities::text("Error", "错误"),
                                LanguageUtilities::text("ScreensaverPathPlaceholderText", "请输入需要更新的屏保路径"));
}

void ScreensaverWindowForm::refuseDevice()
{
    CustomMessageBox::showError(LanguageUtilities::instance(), nullptr, LanguageUtilities::text("Tips", "提示"),
                                LanguageUtilities::text("MakeSureDeviceConnedted", "请确保设备已连接！"));
}

// Takes the size the source picture must have before any turning. The two arg calls fill %1 and %2
// in order, so 320 x 240 reads "320*240"; translations need both markers.
void ScreensaverWindowForm::refuseResolution(const QSize &size)
{
    CustomMessageBox::showInformation(LanguageUtilities::instance(), nullptr, LanguageUtilities::text("Tips", "提示"),
                                      LanguageUtilities::text("MakeSureImageResolutionIs", "请确保图像分辨率为%1*%2！")
                                          .arg(size.width())
                                          .arg(size.height()));
}

void ScreensaverWindowForm::choosePath(QWidget *window, const QString &filter)
{
    const QString path = QFileDialog::getOpenFileName(window, LanguageUtilities::text("SelectScreensaver", "选择屏保"),
                                                      Utilities::getOpenFilePath(), filter);
    // A cancelled dialog returns an empty path, and the path entered before is kept.
    if (path.isEmpty())
        return;
    // The folder is stored, not the file. The picture itself is not examined here, only its path
    // is put into the field.
    Utilities::saveOpenFilePath(QFileInfo(path).absolutePath());
    pathEdit->setText(path);
}
