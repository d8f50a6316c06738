/*
 * Walks the connection-help wizard through its buttons and compares page indexes, visible buttons,
 * page texts and opened addresses with what each edition should give. A test first writes
 * edition.json and makes it the core configuration, then fetches the wizard, which is one shared
 * widget until release() is called. The last two tests tie the wizard to its neighbours: the check
 * box on the settings window, and the device view whose help button leads to the wizard and its
 * device report. The wizard, the configuration path and the simulated device hub are shared by the
 * whole process, so the fixture resets them after each test.
 */
#include "support/kxconnecthelptipswidget.h"

#include "common/desktoplauncher.h"
#include "common/utilities.h"
#include "common/languageutilities.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "settings/kxsetting.h"
#include "support/filedebugstream.h"
#include "openedurls.h"
#include "readabletext.h"
#include "testenvironment.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ConnectHelpTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The wizard keeps its page between calls of instance(), so without the release the next
        // test would start on the page where this one ended.
        KXConnectHelpTipsWidget::release();
        KXCoreConfiguration::setCoreConfigurationFilePath(QString());
        // A device left on the hub would turn up in the report of a later test.
        KXSimulatedDeviceHub::instance().detachAll();
    }
    // Makes an edition whose id serves as the selected UUID, as the key of its entry under
    // "Software" and as its name. Each call writes the same path again with only the given support
    // values, so a value from an earlier call does not stay behind.
    void useEdition(const QString &id, const QJsonObject &support)
    {
        const QJsonObject configuration{{"SoftwareUUID", id},
                                        {"Software", QJsonObject{{id, QJsonObject{{"SoftwareName", id}}}}},
                                        {"Support", support}};
        KXCoreConfiguration::setCoreConfigurationFilePath(TestEnvironment::writeFile(
            TestEnvironment::currentHome() + QStringLiteral("/edition.json"), QJsonDocument(configuration).toJson()));
    }
    // Asks isVisibleTo() because isVisible() is false for each button as long as the wizard itself
    // is not shown. The names come back in the order of the list below, not of the layout, so
    // expected lists must follow that order. Each name must exist as a button, since the pointer
    // is used unchecked.
    QStringList visibleButtons(KXConnectHelpTipsWidget *w) const
    {
        QStringList names;
        for (const char *name : {"Cancel", "Enter", "StartGuide", "ProblemResolve", "ProblemUnresolved", "CancelDetection",
                                 "DetectionDevice", "Finish", "openFolder", "Support"})
            if (w->button(QString::fromLatin1(name))->isVisibleTo(w))
                names << QString::fromLatin1(name);
        return names;
    }
    QStringList takeOpened() { return opened.take(); }
    bool waitOpened(int count) { return opened.wait(count); }

    OpenedUrls opened;
};

// Which pages the unresolved answer walks through, and what each edition shows on them.
TEST_F(ConnectHelpTest, FlowsPerEdition)
{
    struct Case
    {
        const char *edition;
        QList<int> pages; // the page index after Enter and each ProblemUnresolved
        bool supportShown;
        // Null for an edition whose flow has no page 3; the test then leaves out the extra click
        // and the link check.
        const char *pageThreeLink;
        // Holds UTF-8 bytes, so it is compared through fromUtf8() while the plain ASCII members go
        // through fromLatin1().
        const char *pageSevenPart;
    };
    // Quenby goes from Enter to page 2, then by three unresolved answers to 3, 5 and 6; Lochvale
    // goes from 2 straight to 5. Quenby's expected link is its DownloadPage with "/mac" added,
    // QARNDovrin's is the WebsiteHost unchanged.
    const QList<Case> cases{
        {"Quenby", {2, 3, 5, 6}, false, "https://dl.quenby.example/mac", "社区"},
        {"QARNDovrin", {2, 3, 5, 6}, true, "https://www.qarn.example", "技术支持"},
        {"Lochvale", {2, 5, 6}, true, nullptr, "技术支持"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edition);
        useEdition(QString::fromLatin1(c.edition), QJsonObject{{"DownloadPage", "https://dl.quenby.example"},
                                                              {"WebsiteHost", "https://www.qarn.example"},
                                                              {"SupportEmail", "help@test.example"}});
        KXConnectHelpTipsWidget *w = KXConnectHelpTipsWidget::instance();
        w->showWidget();
        EXPECT_EQ(visibleButtons(w), (QStringList{"Cancel", "Enter"}));
        w->button("Enter")->click();
        QList<int> pages{w->pageIndex()};
        // The link can only be read while page 3 is showing, so this one click is made ahead of
        // the loop that walks the rest.
        if (c.pageThreeLink) {
            w->button("ProblemUnresolved")->click();
            EXPECT_TRUE(w->pageLabel()->text().contains(QStringLiteral("href=\"%1\"").arg(c.pageThreeLink)))
                << w->pageLabel()->text().toStdString();
        }
        if (c.pageThreeLink)
            pages << w->pageIndex();
        // Page 6 is the last one reached by unresolved answers. Each click has to move the wizard
        // on for this loop to end.
        while (w->pageIndex() < 6) {
            w->button("ProblemUnresolved")->click();
            pages << w->pageIndex();
        }
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(visibleButtons(w).contains("Support"), c.supportShown);
        EXPECT_TRUE(visibleButtons(w).contains("DetectionDevice"));
        w->button("DetectionDevice")->click();
        EXPECT_EQ(w->pageIndex(), 7);
        EXPECT_TRUE(w->pageLabel()->text().contains(QString::fromUtf8(c.pageSevenPart)));
        EXPECT_TRUE(visibleButtons(w).contains("Finish"));
        EXPECT_TRUE(visibleButtons(w).contains("openFolder"));
        // Finish does two things: it hides the wizard and puts it back on page 0, ready for the
        // next showing.
        w->button("Finish")->click();
        EXPECT_EQ(w->pageIndex(), 0);
        EXPECT_FALSE(w->isVisible());
        // TearDown() runs once, after all the cases, so the wizard is released here to let the
        // next edition build its own.
        KXConnectHelpTipsWidget::release();
    }
}

// Drawn in the program's own look (light text on dark panes), every page of the wizard reads
// dark on its white page, and the automatic-detection choice below it can be read too.
TEST_F(ConnectHelpTest, EveryPageReadsOnItsWhitePage)
{
    // Stands before the wizard is created and lives to the end of the test, so the pages are built
    // and drawn under this look.
    ReadableText::ProgramLook look;
    useEdition(QStringLiteral("Quenby"), QJsonObject{{"DownloadPage", "https://dl.quenby.example"}});
    KXConnectHelpTipsWidget *w = KXConnectHelpTipsWidget::instance();
    w->showWidget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The label is asked for its contrast at the time of each call, so the same check serves
    // whichever page is showing.
    const auto check = [w] {
        EXPECT_GE(ReadableText::renderedContrast(w->pageLabel()), 4.5)
            << "page " << w->pageIndex() << ": " << w->pageLabel()->text().toStdString();
    };
    check();
    EXPECT_GE(ReadableText::renderedContrast(w->automaticDetection()), 4.5);
    w->button("Enter")->click();
    // For Quenby the loop measures pages 2, 3 and 5. Reaching page 6 ends it, which is why one
    // more check follows.
    while (w->pageIndex() < 6) {
        check();
        w->button("ProblemUnresolved")->click();
    }
    check();
}

// The wizard is hidden, not destroyed, by the resolved answer. As the last line finds the same
// object, the return to the first page's two buttons cannot come from a newly built widget.
TEST_F(ConnectHelpTest, ResolvedClosesAndTheNextShowStartsAgain)
{
    useEdition(QStringLiteral("Lochvale"), {});
    KXConnectHelpTipsWidget *w = KXConnectHelpTipsWidget::instance();
    w->showWidget();
    w->button("Enter")->click();
    w->button("ProblemResolve")->click();
    EXPECT_FALSE(w->isVisible());
    w->showWidget();
    EXPECT_EQ(visibleButtons(w), (QStringList{"Cancel", "Enter"}));
    EXPECT_EQ(KXConnectHelpTipsWidget::instance(), w);
}

// An edition without the value opens nothing; values enter the rich text escaped.
TEST_F(ConnectHelpTest, MissingAddressesOpenNothingAndLinksAreEscaped)
{
    useEdition(QStringLiteral("QARNDovrin"), QJsonObject{{"WebsiteHost", "https://x.example/\"><b>bold</b>"}});
    KXConnectHelpTipsWidget *w = KXConnectHelpTipsWidget::instance();
    w->showWidget();
    w->button("Enter")->click();
    w->button("ProblemUnresolved")->click();
    EXPECT_FALSE(w->pageLabel()->text().contains(QStringLiteral("<b>bold")));
    EXPECT_TRUE(w->pageLabel()->text().contains(QStringLiteral("&quot;&gt;&lt;b&gt;bold")));
    // This edition has no SupportEmail, so the call must open nothing. That shows only at the end:
    // an address opened here would come before the mailto one and break the comparison.
    w->openSupportUrl();
    // The configuration changes while the wizard is alive, so openSupportUrl() has to read the
    // address when it is called and not keep one from its creation.
    useEdition(QStringLiteral("QARNDovrin"), QJsonObject{{"SupportEmail", "help@qarn.example"}});
    w->openSupportUrl();
    ASSERT_TRUE(waitOpened(1));
    EXPECT_EQ(takeOpened(), QStringList{QStringLiteral("mailto:help@qarn.example")});
}

TEST_F(ConnectHelpTest, AutomaticDetectionIsStoredOnToggleOnly)
{
    useEdition(QStringLiteral("Lochvale"), {});
    // Stored before the wizard exists, so that the box has to take its first state from the
    // setting.
    Utilities::setAutomaticallyDetect(false);
    KXConnectHelpTipsWidget *w = KXConnectHelpTipsWidget::instance();
    EXPECT_FALSE(w->automaticDetection()->isChecked());
    // setChecked() emits toggled() but not clicked(), so storing must hang on the toggle; a
    // handler for clicks would miss both changes.
    w->automaticDetection()->setChecked(true);
    EXPECT_TRUE(Utilities::isAutomaticallyDetect());
    w->automaticDetection()->setChecked(false);
    EXPECT_FALSE(Utilities::isAutomaticallyDetect());
}

// Unticked in the wizard, the choice is what the settings window's General page shows too.
TEST_F(ConnectHelpTest, TheWizardsChoiceIsShownOnTheSettingsWindow)
{
    useEdition(QStringLiteral("Lochvale"), {});
    Utilities::setAutomaticallyDetect(true);
    // Built while the setting is on and kept open during the clicks, so its box has to follow the
    // wizard without being created again.
    auto settings = std::make_unique<KXSetting>();
    QCheckBox *shown = nullptr;
    // The box is recognised by its translated text. If that text changes in the program and not
    // here, nothing matches and the assertion below stops the test before the null pointer is
    // used.
    for (QCheckBox *box : settings->findChildren<QCheckBox *>())
        if (box->text() == LanguageUtilities::text("AutomaticallyDetect", QStringLiteral("自动检测并提示")))
            shown = box;
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->isChecked());
    KXConnectHelpTipsWidget *w = KXConnectHelpTipsWidget::instance();
    w->show();
    QCheckBox *wizard = w->automaticDetection();
    // The box starts ticked, so the first click clears it and the second ticks it again.
    for (const bool expected : {false, true}) {
        // Clicks near the left edge, where the indicator is. The default spot is the middle of the
        // widget, which in a wide box can lie beyond the text and hit nothing.
        QTest::mouseClick(wizard, Qt::LeftButton, Qt::NoModifier, QPoint(6, wizard->height() / 2));
        EXPECT_EQ(Utilities::isAutomaticallyDetect(), expected);
        EXPECT_EQ(shown->isChecked(), expected);
    }
}

// A view whose device will not open shows "noUseDevice"; its click tries once more, then
// opens the wizard, whose report lists the simulated device that is there.
TEST_F(ConnectHelpTest, DeviceViewHelpOpensTheWizardWhoseReportListsTheDevice)
{
    useEdition(QStringLiteral("Lochvale"), {});
    FileDebugStream::setRunStamp(QStringLiteral("2026-02-02-02-02-02"));
    KXSimulatedDeviceModel model;
    model.serialNumber = QStringLiteral("HELPSERIAL");
    KXSimulatedDeviceHub::instance().attach(model);
    ASSERT_TRUE(bool(DeviceViewServices::instance().showConnectionHelp));

    // A VelkorV3 view with no such device attached: opening fails.
    const KXSimulatedDeviceModel absent = SimulatedDeviceStartup::descriptionForModel(QStringLiteral("VelkorV3")).value();
    KXDeviceDisplayWidget view(QStringLiteral("VelkorV3"), QStringLiteral("ABSENT0001"));
    view.initWidget(QStringLiteral("VelkorV3"), 3);
    // The ids are those of a VelkorV3, but the hub holds only the HELPSERIAL device, so there is
    // nothing to open under this serial number.
    view.openDevice(absent.vendorId, absent.productId, QStringLiteral("ABSENT0001"), absent.usagePage, absent.usage, 0);
    ASSERT_FALSE(view.isDeviceOpen());
    view.show();
    // With an interval of 1 ms the repeated checks follow each other at once and the help button
    // appears well within the wait.
    view.deviceCheckTimer()->setInterval(1);
    view.deviceCheckTimer()->start();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return view.helpButton()->isVisible(); }, 5000));
    EXPECT_EQ(view.helpButton()->text(), LanguageUtilities::text("noUseDevice", QStringLiteral("无法使用设备？")));
    // Stopped so that no further check can change the view between the wait above and the click.
    view.deviceCheckTimer()->stop();
    view.helpButton()->click();
    KXConnectHelpTipsWidget *w = KXConnectHelpTipsWidget::instance();
    EXPECT_TRUE(w->isVisible());
    w->button("Enter")->click();
    while (w->pageIndex() < 6)
        w->button("ProblemUnresolved")->click();
    w->button("DetectionDevice")->click();
    // The serial column is 20 characters wide and aligned right: HELPSERIAL has 10, so 10 spaces
    // stand before it.
    EXPECT_TRUE(TestEnvironment::readFile(FileDebugStream::reportFilePath()).contains("|          HELPSERIAL|"));
    w->button("openFolder")->click();
    ASSERT_TRUE(waitOpened(1));
    EXPECT_EQ(takeOpened(), QStringList{QUrl::fromLocalFile(FileDebugStream::reportFolder()).toString()});
}

} // namespace
