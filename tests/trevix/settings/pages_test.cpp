// Every page of the settings window shown and grabbed (saved to TREVIX_SCREENSHOT_DIR when
// set): the General page's controls lie inside the window, and the Scene page holds the scene
// editor over the current device's scenes.
#include "settingsfixture.h"

#include "sceneeditor/kxprofileconfigurator.h"
#include "sceneeditor/kxprofileeditor.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolButton>

TEST_F(SettingsWindowTest, EveryPageShowsInsideTheWindow)
{
    makeWindow();
    window->show();
    const QString folder = qEnvironmentVariable("TREVIX_SCREENSHOT_DIR");
    const QList<QToolButton *> buttons = window->tabButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        if (!window->pages().at(i))
            continue;
        buttons[i]->click();
        QApplication::processEvents();
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), QSize(700, 570) * shot.devicePixelRatio());
        if (!folder.isEmpty())
            shot.save(QDir(folder).filePath(QStringLiteral("settings-page-%1.png").arg(i)));
    }
    buttons[0]->click();
    QApplication::processEvents();
    const QRect inside = window->rect();
    for (QWidget *control : window->pages().at(0)->findChildren<QWidget *>()) {
        if (!control->isVisible() || control->parentWidget() != window->pages().at(0))
            continue;
        const QRect placed(control->mapTo(window.get(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(inside.contains(placed)) << control->metaObject()->className() << " "
                                             << control->objectName().toStdString();
    }
}

namespace {

// Counts the double clicks that reach the watched widget.
class DoubleClickCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TEST_F(SettingsWindowTest, ADoubleClickOnTheVersionOpensTheLogWindowAndStillReachesTheLabel)
{
    makeWindow();
    QLabel *version = nullptr;
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->text() == Utilities::getSoftwareVersion())
            version = label;
    ASSERT_NE(version, nullptr);
    QSignalSpy opened(window.get(), &KXSetting::sigShowDebuggerWindow);
    // The label takes no clicks itself, so one that reached it goes on to its parent.
    DoubleClickCounter parent;
    version->parentWidget()->installEventFilter(&parent);

    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), version->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(version, &click);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(parent.count, 1);

    // A single press opens nothing.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), version->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(version, &press);
    EXPECT_EQ(opened.count(), 1);
}

TEST_F(SettingsWindowTest, TheScenePageForwardsTheEditorsSignals)
{
    makeWindow();
    KXProfileEditor *editor = window->profileEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(window->profileConfigurator(), nullptr);
    EXPECT_EQ(editor->width(), 256);
    EXPECT_EQ(window->profileConfigurator()->width(), 384);
    QSignalSpy created(window.get(), &KXSetting::sigCreateProfile);
    QSignalSpy moved(window.get(), &KXSetting::sigProfileItemPositionChanged);
    QSignalSpy switched(window.get(), &KXSetting::sigSwitchProfile);
    emit editor->sigCreateProfile();
    emit editor->sigProfileItemPositionChanged(2, 0);
    emit editor->sigSwitchProfile(QStringLiteral("Tazmer"), QStringLiteral("Scene"), QStringLiteral("S1"));
    EXPECT_EQ(created.count(), 1);
    EXPECT_EQ(moved.first(), (QVariantList{2, 0}));
    EXPECT_EQ(switched.first(), (QVariantList{QStringLiteral("Tazmer"), QStringLiteral("Scene"), QStringLiteral("S1")}));

    window->openEditProfileWidget();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->tabButtons()[3]->isChecked());
    EXPECT_TRUE(window->pages()[3]->isVisible());
}

// The Scene page's list and editor are made when the page is first shown (or asked for), not
// with the window: the list grows with the user's scenes.
TEST_F(SettingsWindowTest, TheScenePageIsBuiltWhenFirstShown)
{
    makeWindow();
    window->show();
    EXPECT_EQ(window->findChild<KXProfileEditor *>(), nullptr);
    EXPECT_EQ(window->findChild<KXProfileConfigurator *>(), nullptr);
    window->tabButtons()[3]->click();
    QApplication::processEvents();
    auto *editor = window->findChild<KXProfileEditor *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(window->findChild<KXProfileConfigurator *>()->isVisible());
    EXPECT_EQ(window->profileEditor(), editor);
    // Shown again, the page keeps the editor it has.
    window->tabButtons()[0]->click();
    window->tabButtons()[3]->click();
    EXPECT_EQ(window->findChildren<KXProfileEditor *>().size(), 1);
}

TEST_F(SettingsWindowTest, ImportingAPluginArchiveAsksBeforeReplacingOne)
{
    QStringList imported;
    SettingsWindowServices::instance().importPluginArchive = [&imported](const QString &archive, PackageImportDone) {
        imported.append(archive);
        return true;
    };
    const QString home = TestEnvironment::currentHome();
    TestEnvironment::writeFile(home + QStringLiteral("/in/clock.doVideva.zip"), "zip");
    makeWindow();

    window->importPlugin(home + QStringLiteral("/in/clock.doVideva.zip"));
    EXPECT_EQ(imported, QStringList{home + QStringLiteral("/in/clock.doVideva.zip")});
    EXPECT_TRUE(boxes.isEmpty());

    // An installed plug-in of that name: only a Yes imports over it.
    TestEnvironment::writeFile(Utilities::getTrevixPluginsPath() + QStringLiteral("/clock.doVideva/manifest.json"), "{}");
    answer = QMessageBox::No;
    window->importPlugin(home + QStringLiteral("/in/clock.doVideva.zip"));
    EXPECT_EQ(imported.size(), 1);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first(), LanguageUtilities::text("FindTheSamePlugin", QString()));
    answer = QMessageBox::Yes;
    window->importPlugin(home + QStringLiteral("/in/clock.doVideva.zip"));
    EXPECT_EQ(imported.size(), 2);

    // Other names, and the suffix in other letter case, are not plug-ins.
    for (const char *path : {"/in/clock.DOVIDEVA.zip", "/in/clock.zip", "/in/notes.txt"})
        window->importPlugin(home + QString::fromLatin1(path));
    EXPECT_EQ(imported.size(), 2);
}
