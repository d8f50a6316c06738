// The sound pane: file, play type, fade, volume and output of a sound key. Every change that
// affects playback first stops the sound this action plays; the volume goes to the playing
// sound at once instead.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "inputwidgets/audiooutputdeviceselectbutton.h"
#include "inputwidgets/audioplaytypeselectbutton.h"
#include "inputwidgets/kxbaseselectbutton.h"
#include "capture/mediaplayer.h"
#include "capture/soundfileprobe.h"
#include "inputwidgets/kxdroptextedit.h"
#include "inspector/panerows.h"
#include "keys/kxactioncanvaslabel.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

using InspectorDispatch::Pane;

void KXPropertyInspectorWidget::createSoundPane()
{
    ActionPaneWidgets &w = d->m_actionPanes;
    QWidget *pane = d->m_panes.value(Pane::Sound);
    QVBoxLayout *column = PaneRows::column(pane);

    w.soundPath = new KXDropTextEdit(pane);
    w.soundPath->setAcceptRichText(false);
    // One line that scrolls sideways with the caret, as tall as the row's other controls yet
    // never cutting the text: a path wrapped into a second line hid its end, and the
    // document's margins cut the letters' feet.
    w.soundPath->setLineWrapMode(QTextEdit::NoWrap);
    w.soundPath->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w.soundPath->document()->setDocumentMargin(2);
    w.soundPath->setFixedHeight(qMax(24, w.soundPath->fontMetrics().height() + 4 + 2 * w.soundPath->frameWidth()));
    w.soundPath->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w.soundPath->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    w.soundPath->setToolTip(LanguageUtilities::text("SupportedFileFormats_", "支持的文件格式：")
                            + QStringLiteral("mp3, wav, mp4, m4a, m4b, m4p, mov, aiff, flac"));
    w.soundFileButton = new QPushButton(pane);
    w.soundFileButton->setObjectName(QStringLiteral("audioFileSelectButton"));
    w.soundFileButton->setFixedSize(24, 24);
    w.soundFileButton->setToolTip(LanguageUtilities::text("SelectAudioFile", "选择音频文件"));
    w.soundFileButton->setIcon(pane->style()->standardIcon(QStyle::SP_FileIcon));
    QHBoxLayout *file = PaneRows::row(column);
    file->addWidget(PaneRows::caption(pane, LanguageUtilities::text("File_", "文件：")));
    file->addWidget(w.soundPath, 1);
    file->addWidget(w.soundFileButton);

    w.playType = new AudioPlayTypeSelectButton(pane);
    w.fadeType = new KXBaseSelectButton(pane);
    w.fadeType->setToolTip(LanguageUtilities::text("SelectAudioFadeType", "选择音频淡入淡出类型"));
    w.fadeType->setItems({LanguageUtilities::text("NoFade", "无淡入淡出"), LanguageUtilities::text("FadeIn", "淡入"),
                          LanguageUtilities::text("FadeOut", "淡出"), LanguageUtilities::text("FadeInOut", "淡入淡出")},
                         {});
    w.fadeDuration = new KXBaseSelectButton(pane);
    w.fadeDuration->setToolTip(LanguageUtilities::text("SelectAudioFadeDuration", "选择淡入淡出时长"));
    w.fadeDuration->setItems({QStringLiteral("1s"), QStringLiteral("2s"), QStringLiteral("3s"), QStringLiteral("4s"),
                              QStringLiteral("5s")},
                             {});
    w.fadeDuration->hide();
    for (QWidget *chooser : std::initializer_list<QWidget *>{w.playType, w.fadeType, w.fadeDuration}) {
        chooser->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        chooser->setFixedHeight(24);
    }
    QHBoxLayout *operation = PaneRows::row(column);
    operation->addWidget(PaneRows::caption(pane, LanguageUtilities::text("Operation_", "操作：")));
    operation->addWidget(w.playType, 2);
    operation->addWidget(w.fadeType, 1);
    operation->addWidget(w.fadeDuration, 1);

    w.volume = new QSlider(Qt::Horizontal, pane);
    w.volume->setFixedHeight(24);
    w.volume->setRange(0, 100);
    w.volume->setSingleStep(10);
    QFile sheet(QStringLiteral(":/qss/QSlider.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        w.volume->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    QHBoxLayout *volume = PaneRows::row(column);
    volume->addWidget(PaneRows::caption(pane, LanguageUtilities::text("Volume_", "音量：")));
    volume->addWidget(w.volume, 1);

    w.output = new AudioOutputDeviceSelectButton(pane);
    w.output->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    w.output->setFixedHeight(24);
    QHBoxLayout *output = PaneRows::row(column);
    output->addWidget(PaneRows::caption(pane, LanguageUtilities::text("Output_", "输出：")));
    output->addWidget(w.output, 1);

    connect(w.soundPath, &QTextEdit::textChanged, this, &KXPropertyInspectorWidget::filePathChanged);
    // Return enters the path (it is no line of the path); so do leaving the field and a drop.
    w.soundPath->setEntersWithReturn(true);
    connect(w.soundPath, &KXDropTextEdit::sigEntered, this, &KXPropertyInspectorWidget::onSoundPathEntered);
    connect(w.soundFileButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::selectAudioFile);
    connect(w.playType, &AudioPlayTypeSelectButton::audioPlayTypeChanged, this, &KXPropertyInspectorWidget::audioPlayTypeChanged);
    connect(w.fadeType, &KXBaseSelectButton::sigIndexChanged, this, &KXPropertyInspectorWidget::audioFadeTypeChanged);
    connect(w.fadeDuration, &KXBaseSelectButton::sigIndexChanged, this,
            [this](int index) { audioFadeDurationChanged(index + 1); });
    connect(w.volume, &QSlider::valueChanged, this, &KXPropertyInspectorWidget::volumeChanged);
    connect(w.output, &AudioOutputDeviceSelectButton::audioOutputDeviceChanged, this,
            &KXPropertyInspectorWidget::audioOutputDeviceChanged);
}

// Stops what plays for the edited action: the selected sub-action's own id, else the key's.
void KXPropertyInspectorWidget::stopTargetSound(KXActionCanvasLabel *key)
{
    emit key->sigStopAudioPlay(key->getActionID());
}

// A typed path is taken when it is entered (Return, or the field losing the focus); a line
// break in the text (Return, or pasted) enters it too.
void KXPropertyInspectorWidget::soundPathChanged(KXActionCanvasLabel *key)
{
    const QString text = d->m_actionPanes.soundPath->toPlainText();
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        takeSoundPath(key);
}

void KXPropertyInspectorWidget::onSoundPathEntered()
{
    ensureBody();
    ensureBuilt(PaneGroup::Sound);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_filling || !key)
        return;
    takeSoundPath(key);
}

// The path as entered, without line breaks or surrounding blanks. A path that names no file
// the player plays (by its name, and by its content: a decodable audio stream) is refused
// with a message, and the field shows the stored path again.
void KXPropertyInspectorWidget::takeSoundPath(KXActionCanvasLabel *key)
{
    KXDropTextEdit *field = d->m_actionPanes.soundPath;
    QString path = field->toPlainText();
    path.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    path = path.trimmed();
    const QString stored = key->getSettings(-2).value(QStringLiteral("path")).toString();
    const auto show = [field](const QString &text) {
        if (field->toPlainText() == text)
            return;
        const QSignalBlocker quiet(field);
        field->setPlainText(text);
        field->moveCursor(QTextCursor::End);
    };
    show(path);
    if (path == stored)
        return;
    const QFileInfo file(path);
    if (!path.isEmpty()
        && !(file.isFile() && file.isReadable() && MediaPlayer::isPlayableFile(path)
             && SoundFileProbe::hasDecodableAudio(path))) {
        show(stored);
        const QString why = !file.exists()
            ? LanguageUtilities::text("SoundFileMissing", "There is no file at this path:\n%1").arg(path)
            : LanguageUtilities::text("SoundFileNotPlayable", "This file cannot be played as a sound:\n%1").arg(path);
        if (d->m_dialogs.tellRefused)
            d->m_dialogs.tellRefused(why + QStringLiteral("\n\n")
                                     + LanguageUtilities::text("SupportedFileFormats_", "支持的文件格式：")
                                     + QStringLiteral("mp3, wav, mp4, m4a, m4b, m4p, mov, aiff, flac"));
        return;
    }
    stopTargetSound(key);
    const FileInformation information = key->getFileInformation(path);
    key->setFileInformation(information);
    Utilities::saveSelectAudioFilePath(information.folder);
    if (!path.isEmpty())
        d->m_titleEdit->setPlainText(information.baseName);
    writeKeySettings(key, {{QStringLiteral("path"), path}});
}

void KXPropertyInspectorWidget::selectAudioFile()
{
    ensureBody();
    ensureBuilt(PaneGroup::Sound);
    const QString path = d->m_dialogs.chooseFile(
        LanguageUtilities::text("SelectAudioFile", "选择音频文件"), Utilities::getSelectAudioFilePath(),
        {LanguageUtilities::text("Audio", "音频") + QStringLiteral(" ( *.mp3 *.wav *.mp4 *.m4a *.m4b *.m4p *.mov *.aiff *.flac )")});
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (path.isEmpty() || !key)
        return;
    // A chosen file is checked as an entered path is: the title follows only a file taken.
    const QString stored = key->getSettings(-2).value(QStringLiteral("path")).toString();
    d->m_actionPanes.soundPath->setPlainText(path);
    if (path.trimmed() == stored) {
        // The file taken before: choosing it again names the key after it again.
        stopTargetSound(key);
        const FileInformation information = key->getFileInformation(stored);
        key->setFileInformation(information);
        Utilities::saveSelectAudioFilePath(information.folder);
        d->m_titleEdit->setPlainText(information.baseName);
        return;
    }
    takeSoundPath(key);
}

void KXPropertyInspectorWidget::audioPlayTypeChanged(int index)
{
    ensureBody();
    ensureBuilt(PaneGroup::Sound);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_filling || !key)
        return;
    stopTargetSound(key);
    storeIfChanged(key, QStringLiteral("actionType"), index);
}

void KXPropertyInspectorWidget::audioFadeTypeChanged(int index)
{
    ensureBody();
    ensureBuilt(PaneGroup::Sound);
    d->m_actionPanes.fadeDuration->setVisible(index != 0);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_filling || !key)
        return;
    stopTargetSound(key);
    storeIfChanged(key, QStringLiteral("fadeType"), index);
}

void KXPropertyInspectorWidget::audioFadeDurationChanged(int seconds)
{
    ensureBody();
    ensureBuilt(PaneGroup::Sound);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_filling || !key)
        return;
    stopTargetSound(key);
    storeIfChanged(key, QStringLiteral("fadeDuration"), seconds);
}

void KXPropertyInspectorWidget::volumeChanged(int value)
{
    ensureBody();
    ensureBuilt(PaneGroup::Sound);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_filling || !key)
        return;
    emit key->sigAdjustAudioPlayVolume(key, key->getActionID(), double(value) / d->m_actionPanes.volume->maximum());
    storeIfChanged(key, QStringLiteral("volume"), value);
}

void KXPropertyInspectorWidget::audioOutputDeviceChanged(const AudioOutputDevice &device)
{
    ensureBody();
    ensureBuilt(PaneGroup::Sound);
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (d->m_filling || !key)
        return;
    stopTargetSound(key);
    storeIfChanged(key, QStringLiteral("outputType"), device.description());
}

void KXPropertyInspectorWidget::fillSoundPane(KXActionCanvasLabel *key)
{
    ActionPaneWidgets &w = d->m_actionPanes;
    const QJsonObject settings = key->getSettings(-2);
    const int fadeType = settings.value(QStringLiteral("fadeType")).toInt(0);
    d->m_filling = true;
    w.soundPath->setPlainText(settings.value(QStringLiteral("path")).toString());
    w.playType->setCurrentIndex(settings.value(QStringLiteral("actionType")).toInt(0));
    w.fadeType->setDefaultItem(fadeType);
    w.fadeDuration->setDefaultItem(settings.value(QStringLiteral("fadeDuration")).toInt(1) - 1);
    w.fadeDuration->setVisible(fadeType != 0);
    const int storedVolume = settings.value(QStringLiteral("volume")).toInt(50);
    {
        // Showing the stored volume neither stores nor changes a playing sound.
        const QSignalBlocker blocker(w.volume);
        w.volume->setValue(storedVolume);
    }
    w.output->setCurrentDevice(settings.value(QStringLiteral("outputType")).toString());
    d->m_filling = false;
    // A volume outside the slider's range is kept as the slider shows it (0 or 100), so what
    // plays is what the pane says.
    if (w.volume->value() != storedVolume)
        storeIfChanged(key, QStringLiteral("volume"), w.volume->value());
    d->m_panes.value(Pane::Sound)->show();
}
