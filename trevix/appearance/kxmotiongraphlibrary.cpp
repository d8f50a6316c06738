/*
 * Builds a modal window of video thumbnails, lets the user pick one and reports the choice through
 * a signal. The constructor sets the mode first, because the mode supplies the name filters with
 * which both folder loaders list their files, the built-in ones before the user's. Each listed
 * file goes through place, which turns a frame into a label, puts it in a section and watches it
 * for clicks. eventFilter keeps m_selected, m_deletable and the label borders in step, and apply
 * and deleteSelected act on that selection.
 */
#include "appearance/kxmotiongraphlibrary.h"

#include "appearance/librarywindowframe.h"
#include "common/languageutilities.h"
#include "screenmedia/engine/backgroundvideopacking.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>

using namespace LibraryWindowFrame;


KXMotionGraphLibrary::KXMotionGraphLibrary(QWidget *parent, int mode) : QWidget(parent)
{
    setUpWindow(this, LanguageUtilities::text("VideoBackgroundLibrary", "视频背景库"));
    // Must run before the folders are listed below. A mode other than 0 or 1 leaves the defaults:
    // mode 1, the *.gif filter and the title set just above.
    setMode(mode);

    m_useAll = new QCheckBox(LanguageUtilities::text("UseAll", "应用全部"), this);
    m_useAll->hide();
    m_playLabel = new QLabel(LanguageUtilities::text("PlaySetting", "播放设置"), this);
    m_playLabel->setAlignment(Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter);
    m_playLabel->setFixedSize(100, 40);
    m_playMode = new QComboBox(this);
    m_playMode->addItem(LanguageUtilities::text("None", "无"));
    m_playMode->addItem(LanguageUtilities::text("RandomPlay", "随机播放"));
    m_playMode->setCurrentIndex(0);
    m_playMode->setFixedSize(160, 32);
    QFile comboSheet(QStringLiteral(":/qss/QComboBox.qss"));
    if (comboSheet.open(QIODevice::ReadOnly))
        m_playMode->setStyleSheet(QString::fromUtf8(comboSheet.readAll()));

    m_apply = makeButton(this, "Apply", "应用");
    m_delete = makeButton(this, "Delete", "删除");
    connect(m_apply, &QPushButton::clicked, this, &KXMotionGraphLibrary::apply);
    connect(m_delete, &QPushButton::clicked, this, &KXMotionGraphLibrary::deleteSelected);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(10, 0, 10, 0);
    bottom->setAlignment(Qt::AlignRight);
    bottom->addWidget(m_delete);
    bottom->addStretch();
    bottom->addWidget(m_useAll);
    bottom->addWidget(m_playLabel);
    bottom->addSpacing(4);
    bottom->addWidget(m_playMode);
    bottom->addSpacing(16);
    bottom->addWidget(m_apply);

    // Created without a parent, because the scroll area takes ownership of it in makeScrollArea.
    m_list = new QWidget;
    m_keyEffects.build(m_list, "KeyEffect", "按键特效");
    m_fullScreenEffects.build(m_list, "FullScreenKeyEffects", "全屏按键特效");
    m_list->installEventFilter(this);
    // Only a click on the header opens a section, so hiding it keeps the body closed although its
    // thumbnails are still loaded.
    m_fullScreenEffects.header->hide();
    layOutSections(m_list, {&m_keyEffects, &m_fullScreenEffects});

    initLocalIconsWidget();
    initCustomIconsWidget();

    m_scroll = makeScrollArea(this, m_list);
    finishLayout(this, m_scroll, bottom);
    setStyleSheet(QStringLiteral("KXMotionGraphLibrary { background-color: rgb(48, 48, 48); }"
                                 " QLabel { color: white; qproperty-alignment: AlignCenter; }"
                                 " QCheckBox { color: white; }"));
    m_delete->setVisible(m_mode == 0);
}

// Affects the title and later loads only: thumbnails already made and the Delete button's
// visibility stay as they are.
void KXMotionGraphLibrary::setMode(int mode)
{
    applyMode(this, mode, m_mode, m_thumbnailSize, m_filters);
}

// place reads m_thumbnailSize, so the size is switched before each loop and replaces the one the
// mode chose. Every call appends, so a second one would show the same files twice.
void KXMotionGraphLibrary::initLocalIconsWidget()
{
    const QString keys = builtInFolder(QStringLiteral("motionGraphLib/motionGraphLib"));
    const QStringList keyFiles = listFolder(keys, m_filters);
    m_thumbnailSize = QSize(80, 80);
    for (const QString &name : keyFiles)
        loadBackgroundVideo(name, keys);
    const QString full = builtInFolder(QStringLiteral("motionGraphLib/fullMotionLib"));
    const QStringList fullFiles = listFolder(full, m_filters);
    m_thumbnailSize = QSize(160, 100);
    for (const QString &name : fullFiles)
        loadFullVideo(name, full);
}

// Runs after initLocalIconsWidget, so the user's files follow the built-in ones in each grid.
void KXMotionGraphLibrary::initCustomIconsWidget()
{
    const QString keys = customFolder(QStringLiteral("motionGraphLib/motionGraphLib"));
    m_thumbnailSize = QSize(80, 80);
    for (const QString &name : listFolder(keys, m_filters))
        loadBackgroundVideo(name, keys);
    const QString full = customFolder(QStringLiteral("motionGraphLib/fullMotionLib"));
    m_thumbnailSize = QSize(160, 100);
    for (const QString &name : listFolder(full, m_filters))
        loadFullVideo(name, full);
}

// A file that yields no frame gets no label and uses up no grid cell. The event filter and the
// entry in m_labels belong together: eventFilter selects only labels found in that list.
void KXMotionGraphLibrary::place(LibraryWindowFrame::Section &section, const QString &path, double scale)
{
    const QImage frame = ExtractFrames_two(path);
    if (frame.isNull())
        return;
    QLabel *label = makeThumbnail(section.body, path, m_thumbnailSize, frame, scale, true);
    setLabelStyle(label, false);
    section.place(label);
    label->installEventFilter(this);
    m_labels.append(label);
}

void KXMotionGraphLibrary::loadBackgroundVideo(const QString &fileName, const QString &folder)
{
    place(m_keyEffects, folder + QLatin1Char('/') + fileName, 0.9);
}

void KXMotionGraphLibrary::loadFullVideo(const QString &fileName, const QString &folder)
{
    place(m_fullScreenEffects, folder + QLatin1Char('/') + fileName, 1.0);
}

void KXMotionGraphLibrary::setLabelStyle(QLabel *label, bool selected) { setLook(label, selected, 2); }

bool KXMotionGraphLibrary::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A press in a gap between thumbnails ends here too, since a plain widget passes an
        // unhandled press on to its parent.
        if (watched == m_list) {
            m_selected = nullptr;
            for (QLabel *thumbnail : std::as_const(m_labels))
                setLabelStyle(thumbnail, false);
            return true;
        }
        auto *label = qobject_cast<QLabel *>(watched);
        if (label && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_labels.contains(label)) {
            for (QLabel *thumbnail : std::as_const(m_labels))
                setLabelStyle(thumbnail, thumbnail == label);
            m_selected = label;
            m_deletable = !isBuiltIn(label->property("videoPath").toString());
            m_delete->setCursor(m_deletable ? Qt::ArrowCursor : Qt::ForbiddenCursor);
            // The label's parent tells its section; apply uses the same test to report 0 for a key
            // effect or 1 for a full-screen one.
            m_useAll->setVisible(label->parentWidget() == m_keyEffects.body);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KXMotionGraphLibrary::apply()
{
    if (!m_selected)
        return;
    const int mode = m_playMode->currentIndex();
    const bool useAll = m_useAll->isChecked();
    const int modeAllKey = m_selected->parentWidget() == m_fullScreenEffects.body ? 1 : 0;
    // Sent before close, because the window is deleted on closing and the selected label goes with
    // it.
    emit sigSelectMotionGraphSet(m_selected->property("videoPath").toString(), mode, modeAllKey, useAll);
    close();
}

void KXMotionGraphLibrary::deleteSelected()
{
    // With nothing selected, deleteSelectedThumbnail returns without changing anything, so no
    // check for null is needed here.
    if (m_deletable)
        deleteSelectedThumbnail(m_selected, m_labels);
}

// A QWidget subclass does not draw its style sheet background by itself; without this step the
// dark colour set in the constructor would not show.
void KXMotionGraphLibrary::paintEvent(QPaintEvent *event)
{
    paintStyledBackground(this);
    QWidget::paintEvent(event);
}

void KXMotionGraphLibrary::closeEvent(QCloseEvent *event) { QWidget::closeEvent(event); }
