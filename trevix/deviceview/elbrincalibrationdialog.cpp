/*
 * Builds four pages in a stack up front; the show methods then pick the visible one. The intro
 * page leads to the ready page on a click, but the start button there just emits
 * startCalibrationRequested, so the owner has to call showCalibrating, feed counts to
 * setCalibrationProgress and finally call showCompleted. m_progress is the state behind the
 * progress text, the bar and the keypad picture, and updateProgressStep copies it to all three.
 * The dialog deletes itself when it closes, so an owner must not use a plain pointer to it
 * afterwards.
 */
#include "deviceview/elbrincalibrationdialog.h"

#include "common/languageutilities.h"
#include "deviceview/elbrinkeypadpreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The rules with a # match object names set further down, so renaming one side alone drops the
// styling. The general QWidget rule makes widgets white, which is why the dialog and its pages
// need transparent rules of their own. The string is read with fromLatin1 and must stay within
// Latin-1.
const char kStyle[] =
    "QDialog#ElbrinCalibrationDialog { background: transparent; }"
    "QStackedWidget { background: #ffffff; border: 1px solid #9ca1a9; border-radius: 9px; }"
    "QWidget { background: #ffffff; }"
    "QWidget#calibrationPage { background: transparent; border: none; }"
    "QLabel { color: #2d3036; background: transparent; border: none; }"
    "QLabel#pageTitle { font-size: 20px; font-weight: 600; }"
    "QLabel#instructionTitle { font-size: 17px; font-weight: 600; }"
    "QLabel#instructionText { font-size: 17px; font-weight: 400; }"
    "QLabel#bodyText { color: #3d4148; font-size: 14px; }"
    "QLabel#introBody { color: #30343a; font-size: 15px; font-weight: 600; }"
    "QLabel#hintBox { color: #5263f5; background: #edf7ff; border: none; border-radius: 7px; font-size: 16px;"
    " font-weight: 600; padding: 9px 14px; }"
    "QLabel#successBox { color: #10ad5b; background: #effaf4; border: none; border-radius: 7px; font-size: 16px;"
    " font-weight: 600; padding: 9px 16px; }"
    "QPushButton#primary { color: white; background: #5965f2; border: none; border-radius: 6px; min-width: 164px;"
    " min-height: 48px; font-size: 16px; }"
    "QPushButton#primary:hover { background: #4d58df; }"
    "QPushButton#primary:pressed { background: #414ccc; }"
    "QPushButton#cancel { color: #2d3036; background: #ffffff; border: 1px solid #9ca1a9; border-radius: 6px;"
    " min-width: 120px; min-height: 46px; font-size: 16px; }"
    "QPushButton#cancel:hover { background: #f1f3f6; }"
    "QProgressBar { background: #e7eaf0; border: none; height: 3px; }"
    "QProgressBar::chunk { background: #5965f2; border: none; }";

// showIntro passes this as the default beside its translation key; the doubled newlines separate
// the paragraphs in the label.
const char kFirstConnectionIntro[] =
    "由于设备在运输过程中所处的磁场环境可能发生变化，可能导致按键出现误触发、持续触发或按下无响应等情况。\n\n"
    "为确保设备正常使用，首次使用前需要完成一次磁场校准。\n\n"
    "校准过程约需 1 分钟。校准期间请保持设备连接，并按照界面提示完成操作。\n\n"
    "校准完成后，即可正常使用设备。";
const char kFirmwareUpdatedIntro[] =
    "设备固件升级后，原有的按键校准参数可能需要重新匹配。未经校准，可能出现按键误触发、持续触发或按下无响应等情况。\n\n"
    "为确保设备正常工作，请在固件升级完成后进行一次磁场校准。\n\n"
    "校准过程约需 1 分钟。校准期间请保持设备连接，并按照界面提示完成操作。\n\n"
    "校准完成后，即可正常使用设备。";

// Returns a label without a parent; the layout that receives it supplies one, so each result has
// to be added to a layout. A null objectName leaves just the general QLabel rule in force.
// Captions that must stay on one line pass false for wrap.
QLabel *label(const QString &content, const char *objectName, bool wrap = true)
{
    auto *made = new QLabel(content);
    if (objectName)
        made->setObjectName(QString::fromLatin1(objectName));
    made->setWordWrap(wrap);
    return made;
}

// The name primary is shared by the main buttons of several pages: it selects their look and can't
// tell them apart.
QPushButton *primaryButton(const QString &content)
{
    auto *button = new QPushButton(content);
    button->setObjectName(QStringLiteral("primary"));
    return button;
}

// Equal stretches on both sides keep the widget at its own width in the middle.
QHBoxLayout *aloneInRow(QWidget *widget)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(widget);
    row->addStretch();
    return row;
}

// The page's button with Cancel beside it: until the calibration is sent nothing has
// changed, and Cancel closes the dialog leaving it so (the next connection asks again).
QHBoxLayout *withCancel(QDialog *dialog, QWidget *primary)
{
    auto *cancel = new QPushButton(LanguageUtilities::text("Cancel", "取消"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // reject closes the dialog and so, with WA_DeleteOnClose set, also leads to its deletion.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->addStretch();
    row->addWidget(cancel);
    row->addWidget(primary);
    row->addStretch();
    return row;
}

} // namespace

ElbrinCalibrationDialog::ElbrinCalibrationDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ElbrinCalibrationDialog"));
    setWindowModality(Qt::WindowModal);
    // With the transparent dialog rule in the style sheet, this lets the window behind show
    // through at the rounded corners of the stack.
    setAttribute(Qt::WA_TranslucentBackground);
    // accept and reject honour this flag too, so the dialog has to be created with new and not on
    // the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(620, 368);
    // Has to happen before the pages are built, because pageFrame reads this icon for each title
    // row.
    if (parent && parent->window())
        setWindowIcon(parent->window()->windowIcon());
    setStyleSheet(QString::fromLatin1(kStyle));

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("calibrationPages"));
    // The order of these calls gives the pages their indexes and must match the Page enum, whose
    // values the show methods pass to setCurrentIndex.
    m_pages->addWidget(introPage());
    m_pages->addWidget(readyPage());
    m_pages->addWidget(calibratingPage());
    m_pages->addWidget(completedPage());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    // 620 wide; as tall as the page with the longest wrapped texts needs (never below 368),
    // so no step text is cut in any language.
    // A few pixels spare: the nested rows round each wrapped text's share down.
    constexpr int kRoundingSpare = 12;
    int height = 368;
    for (int i = 0; i < m_pages->count(); ++i) {
        // A layout that needs 380 at this width gives 380 + 12 = 392 and raises the height; one
        // that needs 350 gives 362 and leaves it at 368. A layout whose height doesn't depend on
        // its width has nothing to round, so its minimum is taken as it is.
        if (QLayout *pageLayout = m_pages->widget(i)->layout(); pageLayout && pageLayout->hasHeightForWidth())
            height = qMax(height, pageLayout->totalHeightForWidth(620) + kRoundingSpare);
        else if (pageLayout)
            height = qMax(height, pageLayout->totalMinimumSize().height());
    }
    setFixedSize(620, height);
}

// Can be compared with the Page values, as the pages were added in that order.
int ElbrinCalibrationDialog::currentPage() const { return m_pages->currentIndex(); }

QString ElbrinCalibrationDialog::progressText() const { return m_progressLabel->text(); }

// Makes the shell of a page: margins and a title row. The builders rely on the outer layout being
// a QVBoxLayout, since they cast page->layout() to it, and on its zero spacing, since they add
// each gap themselves. The page has no parent until the stack takes it.
QWidget *ElbrinCalibrationDialog::pageFrame(const QString &titleKey, const QString &titleDefault,
                                            const QMargins &margins)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("calibrationPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(0);
    layout->setContentsMargins(margins);

    auto *titleRow = new QWidget;
    auto *row = new QHBoxLayout(titleRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    auto *icon = new QLabel;
    icon->setFixedSize(20, 20);
    // Scales the picture to the 20 pixel square, as the image file or the icon's pixmap may have
    // another size.
    icon->setScaledContents(true);
    // Without a window icon of its own (no parent) the title shows the program's title icon.
    const QIcon windowIcon = parentWidget() ? this->windowIcon() : QIcon();
    icon->setPixmap(windowIcon.isNull() ? QPixmap(QStringLiteral(":/images/title_icon.png"))
                                        : windowIcon.pixmap(20, 20));
    // Records which source was used, because the pixmap alone no longer tells.
    icon->setProperty("iconSource", windowIcon.isNull() ? QStringLiteral(":/images/title_icon.png")
                                                        : QStringLiteral("window"));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto *title = label(LanguageUtilities::instance()->getTranslation(titleKey, titleDefault), "pageTitle", false);
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addStretch();
    layout->addWidget(titleRow);
    return page;
}

QWidget *ElbrinCalibrationDialog::numberedStep(const QString &number, const QString &content)
{
    auto *step = new QWidget;
    auto *row = new QHBoxLayout(step);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto *badge = new QLabel(number);
    badge->setFixedSize(24, 24);
    badge->setAlignment(Qt::AlignCenter);
    // A radius of 12, half the 24 pixel side, turns the square into a circle. The label's own
    // style sheet takes precedence over the dialog's QLabel rule.
    badge->setStyleSheet(
        QStringLiteral("color:white;background:#5965f2;border-radius:12px;font-size:13px;font-weight:600;"));
    // Top alignment keeps the number beside the first line when the text wraps.
    row->addWidget(badge, 0, Qt::AlignTop);
    // English steps get weight 400 and other languages weight 600, both at 17 pixels. The language
    // is read while the dialog is being built, so a later switch doesn't restyle a dialog that is
    // already open.
    const bool english = LanguageUtilities::instance()->getLanguageString() == QLatin1String("en");
    row->addWidget(label(content, english ? "instructionText" : "instructionTitle"), 1);
    return step;
}

QWidget *ElbrinCalibrationDialog::introPage()
{
    QWidget *page = pageFrame(QStringLiteral("ElbrinCalibration_Title"), QStringLiteral("磁场校准"), {19, 14, 17, 27});
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    layout->addSpacing(22);
    // Starts empty: which text applies is known only when showIntro is called.
    m_introBody = label(QString(), "introBody");
    m_introBody->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The stretch factor gives the text the spare height, which keeps the buttons at the bottom.
    layout->addWidget(m_introBody, 1);
    layout->addSpacing(16);
    QPushButton *acknowledge = primaryButton(LanguageUtilities::text("ElbrinCalibration_Acknowledge", "我已知晓"));
    connect(acknowledge, &QPushButton::clicked, this, &ElbrinCalibrationDialog::showReady);
    layout->addLayout(withCancel(this, acknowledge));
    return page;
}

QWidget *ElbrinCalibrationDialog::readyPage()
{
    QWidget *page = pageFrame(QStringLiteral("ElbrinCalibration_Title"), QStringLiteral("磁场校准"), {19, 14, 17, 27});
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    layout->addSpacing(26);
    auto *row = new QHBoxLayout;
    row->setSpacing(38);
    auto *previewColumn = new QVBoxLayout;
    // Nothing calls restartSweep on this one, so its timer never runs: all 15 keys stay grey and
    // no press hint is drawn.
    previewColumn->addWidget(new ElbrinKeypadPreview, 0, Qt::AlignHCenter); // a still picture: never animated
    row->addLayout(previewColumn);
    auto *steps = new QVBoxLayout;
    steps->setSpacing(13);
    steps->addWidget(numberedStep(QStringLiteral("1"), LanguageUtilities::text("ElbrinCalibration_KeepConnected", "请保持设备连接")));
    steps->addWidget(numberedStep(QStringLiteral("2"), LanguageUtilities::text("ElbrinCalibration_FollowDevice",
                                                            "请按照设备提示，依次长按每颗按键2秒")));
    steps->addWidget(numberedStep(QStringLiteral("3"), LanguageUtilities::text("ElbrinCalibration_AutoFinish",
                                                            "磁场校准完成后将自动结束")));
    row->addLayout(steps, 1);
    layout->addLayout(row);
    layout->addSpacing(39);
    layout->addWidget(label(QStringLiteral("ⓘ  %1").arg(LanguageUtilities::text("ElbrinCalibration_StartHint",
                                                             "点击开始校准后，请您在实体设备上完成接下来的操作。")),
                            "hintBox"));
    layout->addSpacing(10);
    layout->addStretch();
    QPushButton *start = primaryButton(LanguageUtilities::text("ElbrinCalibration_Start", "开始校准"));
    // Sets this button apart from the others that carry the object name primary.
    start->setProperty("calibrationStart", true);
    // Connects signal to signal: a click leaves this page in place, and further clicks emit again
    // until the owner switches the page.
    connect(start, &QPushButton::clicked, this, &ElbrinCalibrationDialog::startCalibrationRequested);
    layout->addLayout(withCancel(this, start));
    return page;
}

// Keeps pointers to the preview, the bar and the label, because these change while the device
// reports keys. The page has no button of its own; it moves on when the owner calls showCompleted.
QWidget *ElbrinCalibrationDialog::calibratingPage()
{
    QWidget *page = pageFrame(QStringLiteral("ElbrinCalibration_InProgressTitle"), QStringLiteral("磁场校准中"),
                              {19, 14, 17, 25});
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    layout->addSpacing(27);
    auto *row = new QHBoxLayout;
    row->setSpacing(38);
    auto *previewColumn = new QVBoxLayout;
    m_calibratingPreview = new ElbrinKeypadPreview;
    previewColumn->addWidget(m_calibratingPreview, 0, Qt::AlignTop | Qt::AlignHCenter);
    previewColumn->addStretch();
    row->addLayout(previewColumn);
    auto *instructions = new QVBoxLayout;
    instructions->setContentsMargins(0, 2, 0, 0);
    instructions->setSpacing(8);
    instructions->addWidget(label(LanguageUtilities::text("ElbrinCalibration_HoldLitKey", "长按设备上亮起的按键"), "instructionTitle"));
    instructions->addWidget(label(LanguageUtilities::text("ElbrinCalibration_HoldInstruction",
                                       "保持按压2秒，直到当前按键变成绿色，提示您进行下一个按键"),
                                  "bodyText"));
    instructions->addSpacing(12);
    instructions->addWidget(label(LanguageUtilities::text("ElbrinCalibration_ReleaseNext", "松开后，再按下一个亮起的按键"),
                                  "instructionTitle"));
    instructions->addStretch();
    row->addLayout(instructions, 1);
    layout->addLayout(row);
    layout->addSpacing(34);
    QLabel *hint = label(LanguageUtilities::text("ElbrinCalibration_OperateDevice", "请您在实体设备上操作。"), "hintBox");
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint);
    layout->addStretch();
    m_progressBar = new QProgressBar;
    // The range counts keys, so a reported count can be set unchanged and 15 fills the line.
    m_progressBar->setRange(0, kKeys);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(3); // a thin line under the instructions
    layout->addWidget(m_progressBar);
    layout->addSpacing(17);
    auto *progressRow = new QHBoxLayout;
    progressRow->addStretch();
    progressRow->addWidget(label(LanguageUtilities::text("ElbrinCalibration_CurrentProgress", "当前进度"), "instructionTitle", false));
    progressRow->addSpacing(12);
    // Has the form updateProgressStep writes for zero. The 15 is spelled out in both places and
    // has to follow kKeys if that changes.
    m_progressLabel = new QLabel(QStringLiteral("0/15"));
    m_progressLabel->setStyleSheet(QStringLiteral("color:#5965f2;font-size:18px;font-weight:600;"));
    progressRow->addWidget(m_progressLabel);
    progressRow->addStretch();
    layout->addLayout(progressRow);
    return page;
}

QWidget *ElbrinCalibrationDialog::completedPage()
{
    QWidget *page = pageFrame(QStringLiteral("ElbrinCalibration_Title"), QStringLiteral("磁场校准"), {19, 14, 17, 27});
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    layout->addStretch();
    auto *row = new QHBoxLayout;
    row->setSpacing(14);
    row->addStretch();
    auto *tick = new QLabel(QStringLiteral("✓"));
    tick->setFixedSize(68, 68);
    tick->setAlignment(Qt::AlignCenter);
    // 34 is half of 68, which makes the box a circle.
    tick->setStyleSheet(
        QStringLiteral("color:white;background:#10b960;border-radius:34px;font-size:40px;font-weight:700;"));
    row->addWidget(tick);
    QLabel *summary = label(LanguageUtilities::text("ElbrinCalibration_CompletionSummary", "磁场校准已完成，现在您可以正常使用设备"),
                            "instructionTitle");
    // The lower bound keeps the wrapped text from shrinking to a narrow, tall column between the
    // stretches; the upper one makes long translations wrap.
    summary->setMinimumWidth(200);
    summary->setMaximumWidth(400);
    row->addWidget(summary, 0, Qt::AlignVCenter);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    QPushButton *done = primaryButton(LanguageUtilities::text("ElbrinCalibration_Done", "完成"));
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    // No Cancel here: the calibration has been sent by now, so there is nothing left to call off.
    layout->addLayout(aloneInRow(done));
    return page;
}

// Looks the text up at each call, so one dialog can serve either reason. m_progress is left alone;
// showCalibrating resets it.
void ElbrinCalibrationDialog::showIntro(bool firmwareUpdated)
{
    m_introBody->setText(firmwareUpdated ? LanguageUtilities::text("ElbrinCalibration_FirmwareUpdatedIntro", kFirmwareUpdatedIntro)
                                         : LanguageUtilities::text("ElbrinCalibration_FirstConnectionIntro", kFirstConnectionIntro));
    m_pages->setCurrentIndex(IntroPage);
}

void ElbrinCalibrationDialog::showReady() { m_pages->setCurrentIndex(ReadyPage); }

// Needs the owner's call: a progress of 15 doesn't bring up this page by itself.
void ElbrinCalibrationDialog::showCompleted() { m_pages->setCurrentIndex(CompletedPage); }

void ElbrinCalibrationDialog::showCalibrating()
{
    // Written directly because setCalibrationProgress refuses 0. Without the reset, a run that had
    // stopped at 9 would make the next one ignore its counts 1 to 9.
    m_progress = 0;
    updateProgressStep();
    m_pages->setCurrentIndex(CalibratingPage);
    // Also clears the picture's finished flag, so the press hint stays hidden until the new sweep
    // has run through.
    m_calibratingPreview->restartSweep();
}

void ElbrinCalibrationDialog::setCalibrationProgress(int progress)
{
    // The count can't go backwards within a run. With 4 shown, a repeated 4, a late 3 and a 16 are
    // dropped, while a 6 is taken at once and covers the skipped 5.
    if (progress < 1 || progress > kKeys || progress <= m_progress)
        return;
    m_progress = progress;
    updateProgressStep();
}

// Has to follow each change of m_progress. At 4 the label reads 4/15, the bar stands at 4 of 15,
// and the picture shows keys 0 to 3 green with key 4 as the next.
void ElbrinCalibrationDialog::updateProgressStep()
{
    m_progressLabel->setText(QStringLiteral("%1/15").arg(m_progress));
    m_progressBar->setValue(m_progress);
    m_calibratingPreview->setCompletedCount(m_progress);
}
