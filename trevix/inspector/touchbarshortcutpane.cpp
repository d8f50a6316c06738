#include "inspector/touchbarshortcutpane.h"

#include "inspector/inspectordispatch.h"

#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TouchbarShortcutPane::TouchbarShortcutPane(QObject *panel, QWidget *place) : QObject(panel), m_place(place)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    QWidget *pane = place;
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    auto *shortcut = new QHBoxLayout;
    auto *label = new QLabel(texts->getTranslation(QStringLiteral("ShortcutKey_"), QStringLiteral("快捷键：")), pane);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedSize(80, 24);
    m_shortcut = new QLabel(pane);
    m_shortcut->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_shortcut->setFixedHeight(24);
    shortcut->addWidget(label);
    shortcut->addWidget(m_shortcut);
    column->addLayout(shortcut);
    auto *note = new QHBoxLayout;
    auto *gap = new QLabel(pane);
    gap->setFixedSize(80, 24);
    m_note = new QLabel(KXCoreConfiguration::getSoftwareName()
                                    + texts->getTranslation(QStringLiteral("AppleScriptsPermissions"),
                                                            QStringLiteral("需要使用AppleScripts才能使用完整的Touch Bar功能。")),
                                pane);
    m_note->setWordWrap(true);
    note->addWidget(gap);
    note->addWidget(m_note);
    column->addLayout(note);
}

void TouchbarShortcutPane::fill(const QString &actionUUID)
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
    m_shortcut->setText(text);
    m_place->setVisible(!text.isEmpty());
}
