// The touch-bar system action pane. The shortcuts it names are macOS ones; this system has
// no keyboard settings pane to open, so the pane shows the shortcut and the note only.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

void KXPropertyInspectorWidget::createTouchbarPane()
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    QWidget *pane = createPanePlace(InspectorDispatch::Pane::TouchbarShortcut, QStringLiteral("touchbarShortcutPane"));
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    auto *shortcut = new QHBoxLayout;
    auto *label = new QLabel(texts->getTranslation(QStringLiteral("ShortcutKey_"), QStringLiteral("快捷键：")), pane);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedSize(80, 24);
    d->m_touchbarShortcut = new QLabel(pane);
    d->m_touchbarShortcut->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    d->m_touchbarShortcut->setFixedHeight(24);
    shortcut->addWidget(label);
    shortcut->addWidget(d->m_touchbarShortcut);
    column->addLayout(shortcut);
    auto *note = new QHBoxLayout;
    auto *gap = new QLabel(pane);
    gap->setFixedSize(80, 24);
    d->m_touchbarNote = new QLabel(KXCoreConfiguration::getSoftwareName()
                                    + texts->getTranslation(QStringLiteral("AppleScriptsPermissions"),
                                                            QStringLiteral("需要使用AppleScripts才能使用完整的Touch Bar功能。")),
                                pane);
    d->m_touchbarNote->setWordWrap(true);
    note->addWidget(gap);
    note->addWidget(d->m_touchbarNote);
    column->addLayout(note);
}

void KXPropertyInspectorWidget::fillTouchbarPane(const QString &actionUUID)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    const QString id = actionUUID.mid(InspectorDispatch::kBuiltInPrefix.size());
    QString text;
    if (id == QLatin1String("touchbar.focusonsearch"))
        text = texts->getTranslation(QStringLiteral("CommandSpace"), QStringLiteral("⌘空格键"));
    else if (id == QLatin1String("touchbar.notificationcenter"))
        text = QStringLiteral("⌃⌥⌘T");
    else if (id == QLatin1String("touchbar.dndmode"))
        text = QStringLiteral("⌃⌥⌘W");
    else if (id == QLatin1String("touchbar.dictation"))
        text = texts->getTranslation(QStringLiteral("ControlTwice"), QStringLiteral("连按两下Control键"));
    else if (id == QLatin1String("touchbar.inputmethod"))
        text = texts->getTranslation(QStringLiteral("ControlSpace"), QStringLiteral("⌃空格键"));
    else if (id == QLatin1String("touchbar.showdesktop"))
        text = QStringLiteral("F11");
    else if (id == QLatin1String("touchbar.screenlock"))
        text = QStringLiteral("⌃⌘Q");
    QWidget *pane = d->m_panes.value(InspectorDispatch::Pane::TouchbarShortcut);
    d->m_touchbarShortcut->setText(text);
    pane->setVisible(!text.isEmpty());
}
