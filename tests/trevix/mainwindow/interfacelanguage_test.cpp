// A start in the language the settings window stored: the start's language step (the one main
// takes) loads the tables, Qt's translations with ours and the writing direction; the main
// window, the settings window (each page, opened by its tool bar button), a message box it asks
// and the macro editor then speak that language, show every text whole, and in Arabic lay out
// right to left while the pad's keys keep the places they have on the device.
#include "mainwindowfixture.h"
#include "qstringprinter.h"
#include "textfits.h"

#include "account/kxuserbutton.h"
#include "common/editionlanguageorder.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "common/interfacelanguage.h"
#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"
#include "keyboardmacros/macrorecorder.h"
#include "mainwindow/kxtoolbarwidget.h"
#include "settings/kxsetting.h"
#include "support/kxsupportwidget.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTimer>

namespace {

struct LanguageCase
{
    const char *edition; // empty: the build's own
    const char *code;
    // Qt's own text of a message box's Cancel button in the language.
    const char *cancel;
};

const LanguageCase kCases[] = {
    {"", "de", "Abbrechen"},
    {"", "ru", "Отмена"},
    {"", "ja", "キャンセル"},
    // Arabic is offered by the editions whose list names it.
    {"Karvash", "ar", "ألغِ"},
};

void useEdition(const QString &edition)
{
    if (edition.isEmpty()) {
        KXCoreConfiguration::setCoreConfigurationFilePath(QString());
        return;
    }
    const QString source =
        TestEnvironment::sourceDir() + QStringLiteral("/trevix/resources/editions/%1/CoreConfiguration.json").arg(edition);
    KXCoreConfiguration::setCoreConfigurationFilePath(TestEnvironment::writeFile(
        TestEnvironment::currentHome() + QStringLiteral("/edition.json"), TestEnvironment::readFile(source)));
}

// The texts the window's visible labels, buttons and combo boxes show.
QStringList shownTexts(const QWidget *window)
{
    QStringList texts;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text();
        else if (const auto *combo = qobject_cast<const QComboBox *>(widget))
            texts << combo->currentText();
    }
    return texts;
}

// The texts of keys shown as their English text in a language whose table has another: what a
// screen shows without looking it up, or looked up in the wrong language.
QStringList englishLeft(const QStringList &shown, const QString &code)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    const QStringList keys{"Device",   "SUPPORT",   "SelectActionTips", "Keypad",   "Toolbox",    "Language_",
                           "Setting",  "General",   "ResetData",        "Warning",  "SoftwareVersion_", "Style",
                           "OpenApplicationFolder", "resetCurrentDevBtn", "AutomaticallyDetect", "PowerOn",
                           "Minimize", "CheckForUpdates"};
    QStringList left;
    for (const QString &key : keys) {
        const QString english = texts->getTranslation(key, QString(), QStringLiteral("en"));
        if (!english.isEmpty() && english != texts->getTranslation(key, QString(), code) && shown.contains(english))
            left << english;
    }
    return left;
}

QString text(const char *key, const QString &code)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(key), QString(), code);
}

std::string lines(const QStringList &list) { return list.join(QLatin1Char('\n')).toStdString(); }

// The pane's place in the window, from the window's left edge.
QRect in(const QWidget *window, const QWidget *pane) { return QRect(pane->mapTo(window, QPoint(0, 0)), pane->size()); }

class InterfaceLanguageTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        MainWindowTest::TearDown();
        // The tests after these read the callers' default texts in a left-to-right window again.
        KXCoreConfiguration::setCoreConfigurationFilePath(QString());
        Utilities::saveLanguage(EditionLanguageOrder::indexOf(KXCoreConfiguration::getSoftwareUUID(), QStringLiteral("en")));
        Utilities::forgetCachedLanguage();
        InterfaceLanguage::start(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID(), QStringLiteral(":/no-language-tables"));
    }
};

} // namespace

TEST_F(InterfaceLanguageTest, AStartInTheStoredLanguageSpeaksItInEveryWindowAndShowsEveryTextWhole)
{
    // As a user who has not signed in (a test before may have left a sign-in behind).
    KXUserButton::isLoginState = false;
    for (const LanguageCase &language : kCases) {
        const QString code = QString::fromLatin1(language.code);
        SCOPED_TRACE(language.code);
        useEdition(QString::fromLatin1(language.edition));
        const QString edition = KXCoreConfiguration::getSoftwareUUID();
        // As the settings window stores the choice, read by a new run.
        const int index = EditionLanguageOrder::indexOf(edition, code);
        ASSERT_GE(index, 0) << edition.toStdString();
        Utilities::saveLanguage(index);
        Utilities::forgetCachedLanguage();
        ASSERT_EQ(InterfaceLanguage::start(edition), code);
        const bool rightToLeft = code == QLatin1String("ar");
        EXPECT_EQ(QApplication::layoutDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);

        // The main window with a pad.
        const QList<KXActionCanvasLabel *> keys = showPadKeys();
        ASSERT_GE(keys.size(), 2);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Until the start's deferred steps (the settings window, the support strip) are done.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !window->deferredStartPending(); }, kWaitMs));
        QApplication::processEvents();
        const QStringList mainTexts = shownTexts(window.get());
        for (const char *key : {"Device", "SelectActionTips", "Keypad"})
            EXPECT_TRUE(mainTexts.contains(text(key, code))) << key << "\n" << lines(mainTexts);
        EXPECT_EQ(englishLeft(mainTexts, code), QStringList());
        // The action list names the built-in plug-ins' actions from their tables of the language,
        // shipped beside the program.
        const QJsonObject websiteTable = QJsonDocument::fromJson(TestEnvironment::readFile(
            KXPluginManager::defaultPrivatePluginsPath() + QStringLiteral("com.quenby.trevix.system.website.doVideva/%1.json").arg(code))).object();
        const QString website = websiteTable.value("com.quenby.trevix.system.website").toObject().value("Name").toString();
        ASSERT_FALSE(website.isEmpty()) << "no " << language.code << " table beside the website action";
        QTreeWidgetItem *websiteRow = actionListRow(QStringLiteral("com.quenby.trevix.system.website"));
        ASSERT_NE(websiteRow, nullptr);
        EXPECT_EQ(websiteRow->data(0, ActionListRoles::DisplayTextRole).toString(), website);
        const QStringList mainCut = TextFits::cutTexts(window.get());
        EXPECT_TRUE(mainCut.isEmpty()) << lines(mainCut);
        EXPECT_EQ(window->isRightToLeft(), rightToLeft);
        if (rightToLeft) {
            // The action list on the left, the scene list on the right...
            EXPECT_LT(in(window.get(), window->actionList()).right(), in(window.get(), window->canvas()).left());
            EXPECT_GT(in(window.get(), window->sceneBar()).left(), in(window.get(), window->canvas()).right());
        }
        // ...and the pad's keys where they are on the device: the first top left.
        EXPECT_LT(keys.at(0)->mapTo(window.get(), QPoint(0, 0)).x(), keys.at(1)->mapTo(window.get(), QPoint(0, 0)).x());

        // The settings window, opened as the user opens it, each of its pages.
        QTest::mouseClick(window->toolbar()->settingButton(), Qt::LeftButton);
        KXSetting *settings = window->madeSettingWindow();
        ASSERT_NE(settings, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
        const QList<QToolButton *> pages = settings->tabButtons();
        EXPECT_EQ(pages.first()->text(), text("General", code));
        EXPECT_EQ(settings->languageComboBox()->currentText(), EditionLanguageOrder::entries(edition).at(index).nativeName);
        for (QToolButton *page : pages) {
            if (!page->isVisible())
                continue;
            SCOPED_TRACE(page->text().toStdString());
            QTest::mouseClick(page, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(englishLeft(shownTexts(settings), code), QStringList());
            const QStringList cut = TextFits::cutTexts(settings);
            EXPECT_TRUE(cut.isEmpty()) << lines(cut);
        }
        QTest::mouseClick(pages.first(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(settings->isRightToLeft(), rightToLeft);
        if (rightToLeft) {
            // The language box left of its caption.
            EXPECT_LT(settings->languageComboBox()->mapTo(settings, QPoint(0, 0)).x(), settings->width() / 2);
        }

        // The box Reset Data asks: its texts in the language, Qt's buttons too, all whole.
        auto *resetData = settings->findChild<QPushButton *>(QStringLiteral("resetDataButton"));
        ASSERT_NE(resetData, nullptr);
        EXPECT_EQ(resetData->text(), text("ResetData", code));
        QString title, cancel;
        QStringList boxCut;
        bool boxRightToLeft = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            QApplication::processEvents();
            title = box->windowTitle();
            cancel = box->button(QMessageBox::Cancel) ? box->button(QMessageBox::Cancel)->text() : QString();
            boxCut = TextFits::cutTexts(box);
            boxRightToLeft = box->isRightToLeft();
            box->button(QMessageBox::Cancel)->click();
        });
        QTest::mouseClick(resetData, Qt::LeftButton);
        EXPECT_EQ(title, text("Warning", code));
        EXPECT_EQ(cancel, QString::fromUtf8(language.cancel));
        EXPECT_TRUE(boxCut.isEmpty()) << lines(boxCut);
        EXPECT_EQ(boxRightToLeft, rightToLeft);
        EXPECT_FALSE(Utilities::isResetData());
        settings->close();

        // The macro editor's texts pass through Qt's translation.
        MacroRecorder editor(1, QPointer<DeviceController>(), false);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        QApplication::processEvents();
        EXPECT_EQ(editor.windowTitle(), MacroRecorder::tr("Macro Recorder"));
        EXPECT_NE(editor.windowTitle(), QStringLiteral("Macro Recorder"));
        const QStringList editorCut = TextFits::cutTexts(&editor);
        EXPECT_TRUE(editorCut.isEmpty()) << lines(editorCut);
        EXPECT_EQ(editor.isRightToLeft(), rightToLeft);
        editor.close();

        quitWindow();
    }
}
