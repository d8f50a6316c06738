// The upgrade window on a real X server: both faces, the device picture, the hidden spot,
// the write-type box under profile changes and the language box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTextLayout>
#include <QTimer>
#include <QtConcurrent>

#include "language/languageutilities.h"
#include "widgets/customcombobox.h"
#include "widgets/customtabwidget.h"
#include "widgets/textwindow.h"
#include "widgets/widgettab1.h"
#include "windowfixture.h"

namespace {

const QColor kBodyGrey(154, 154, 154);
const QColor kFillBlue(45, 99, 167);

QColor pagePixel(WidgetTab1 *page, int x, int y)
{
    return page->grab().toImage().pixelColor(x, y);
}

SupportedDeviceRow profile(const char *name, int method)
{
    SupportedDeviceRow row;
    row.name = QString::fromLatin1(name);
    row.method = method;
    return row;
}

TEST(Window, FullFaceShowsEveryChoiceAndReadsTheWriteTypes)
{
    WindowFixture window({});
    EXPECT_EQ(window.frame->size(), QSize(800, 490));
    EXPECT_EQ(window->size(), QSize(800, 490));
    for (QWidget *visible : std::initializer_list<QWidget *>{window->connectTypeLabel, window->writeTypeBox, window->languageBox,
                                                             window->deviceSelector, window->partitionCheckBox,
                                                             window->logCheckBox, window->startButton, window->iapCheckBox,
                                                             window->noticeLabel, window->statusTitle, window->progressBar})
        EXPECT_TRUE(visible->isVisible()) << visible->metaObject()->className();
    for (QWidget *hidden : std::initializer_list<QWidget *>{window->restartCheckBox, window->splBox, window->imagePathField,
                                                            window->imageChooserButton})
        EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(window->writeTypeBox->count(), 2);
    EXPECT_EQ(window->writeTypeBox->popupListHeight(), 52);
    EXPECT_FALSE(window->deviceSelector->isEnabled());
    EXPECT_EQ(window->deviceSelector->currentText(), "No device found");
    EXPECT_EQ(window->tabWidget->tabBar()->tabRect(0).size(), QSize(112, 32));
    EXPECT_EQ(window->statusTitle->text(), "Status: Ready");
    EXPECT_EQ(window->statusTitle->property("statusTranslationKey").toString(), "Status.Ready");
    // No default image beside the program: the path field starts empty, not with a folder.
    EXPECT_TRUE(window->imagePathField->text().isEmpty()) << window->imagePathField->text().toStdString();
    EXPECT_EQ(window->upgradeMethodLabel->text(), "    Upgrade method: USB");

    // A title that is no status text is shown as given and keeps no key.
    window->onSetStateTitle(QStringLiteral("Plain words"));
    EXPECT_EQ(window->statusTitle->text(), "Status: Plain words");
    EXPECT_TRUE(window->statusTitle->property("statusTranslationKey").toString().isEmpty());
    window.controller->onHidOtaStageChanged(QStringLiteral("Status.Erasing"), QStringLiteral("擦除中"));
    EXPECT_EQ(window->statusTitle->text(), "Status: Erasing");

    window->partitionCheckBox->setChecked(true);
    EXPECT_TRUE(window->splBox->isVisible());
    EXPECT_FALSE(window->splBox->isEnabled());
    window.screenshot(QStringLiteral("full-face-en"));
}

TEST(Window, OnlyHidSwitchedOnGivesASingleHidItem)
{
    WindowFixture::Options options;
    options.controlDeviceList = R"({"WriteType":[{"id":"HID","is_on":true},{"id":"usb","is_on":true}]})";
    WindowFixture window(options);
    ASSERT_EQ(window->writeTypeBox->count(), 1);
    EXPECT_EQ(window->writeTypeBox->itemText(0), "HID");
    EXPECT_EQ(window->writeTypeBox->popupListHeight(), 26);

    WindowFixture::Options broken;
    broken.controlDeviceList = "not json";
    WindowFixture fallback(broken);
    ASSERT_EQ(fallback->writeTypeBox->count(), 1);
    EXPECT_EQ(fallback->writeTypeBox->itemText(0), "USB");
}

TEST(Window, ReducedFaceInALaunchMode)
{
    WindowFixture::Options options;
    options.trevixMode = true;
    WindowFixture window(options);
    for (QWidget *hidden : std::initializer_list<QWidget *>{window->iapCheckBox, window->restartCheckBox, window->connectTypeLabel,
                                                            window->writeTypeBox, window->languageLabel, window->languageBox,
                                                            window->deviceLabel, window->deviceSelector,
                                                            window->partitionCheckBox, window->partitionRule,
                                                            window->logCheckBox, window->startButton})
        EXPECT_FALSE(hidden->isVisible()) << hidden->metaObject()->className();
    EXPECT_FALSE(window->tabWidget->tabBar()->isVisible());
    EXPECT_EQ(window->noticeLabel->size(), QSize(480, 250));
    // No device found yet: the notice does not claim an upgrade is running.
    EXPECT_TRUE(window->noticeLabel->text().startsWith("Looking for the device to upgrade."))
        << window->noticeLabel->text().toStdString();
    // As the user reads it (the word joiners that keep it on one line are not seen).
    EXPECT_TRUE(window->noticeLabel->text().remove(QChar(0x2060)).contains("70-trevix-devices.rules"));

    // With the selector hidden the device body spans y 115 to 239.
    const WidgetTab1::Picture picture = window->devicePicturePage->picture();
    EXPECT_EQ(picture.body.top(), 115);
    EXPECT_EQ(picture.body.bottom(), 239);
    window.screenshot(QStringLiteral("reduced-face-en"));
}

// The launch notice and its udev tip are one paragraph in the window's language, wrapped as
// one, and the rule's file name is never broken at its hyphens (word joiners keep it whole);
// the Arabic tip is marked right to left, so its full stop stays at its end.
TEST(Window, TheLaunchNoticeGivesTheUdevTipInTheWindowsLanguage)
{
    const QString wholeName = QStringLiteral("70\u2060-\u2060trevix\u2060-\u2060devices.rules");
    const struct
    {
        const char *locale;
        QString tip;
    } cases[] = {
        {"en_US", QStringLiteral("If the device is not found, install the udev rule %1; otherwise, the upgrade will not "
                                 "be possible.").arg(wholeName)},
        {"de_DE", QStringLiteral("Wird das Gerät nicht gefunden, installieren Sie die udev-Regel %1; andernfalls ist das "
                                 "Update nicht möglich.").arg(wholeName)},
        {"ar_EG", QStringLiteral("\u200f") + QString::fromUtf8("إذا لم يُعثر على الجهاز، فثبّت قاعدة ")
                      + QStringLiteral("\u2066udev %1\u2069").arg(wholeName)
                      + QString::fromUtf8("، وإلا فلن تكون الترقية ممكنة.")},
    };
    for (const auto &c : cases) {
        WindowFixture::Options options;
        options.trevixMode = true;
        options.locale = QString::fromLatin1(c.locale);
        WindowFixture window(options);
        QLabel *notice = window->noticeLabel;
        const QString text = notice->text();
        EXPECT_FALSE(text.contains(QLatin1Char('\n'))) << c.locale << " " << text.toStdString();
        EXPECT_TRUE(text.endsWith(QLatin1Char(' ') + c.tip)) << c.locale << " " << text.toStdString();
        // Laid out at the label's width, the file name stands on one line.
        QTextLayout layout(text, notice->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(notice->contentsRect().width());
        layout.endLayout();
        const int name = text.indexOf(wholeName);
        ASSERT_GE(name, 0) << c.locale;
        EXPECT_EQ(layout.lineForTextPosition(name).lineNumber(),
                  layout.lineForTextPosition(name + int(wholeName.size()) - 1).lineNumber())
            << c.locale;
        window.screenshot(QStringLiteral("launch-notice-") + QString::fromLatin1(c.locale));
    }
}

// Arabic is written right to left, and so the window is laid out: the connection, language
// and device column on the right with its margin on that side, each caption right of its box,
// the picture below the device box on the right with its button on its left, the Model caption
// at the right of the bottom row and Upgrade at its left, the hidden spot mirrored. English
// lays it out left to right again.
TEST(Window, ArabicMirrorsTheWindowAndEnglishTurnsItBack)
{
    WindowFixture::Options options;
    options.locale = QStringLiteral("ar_EG");
    WindowFixture window(options);
    ASSERT_EQ(LanguageUtilities::instance()->languageString(), "ar");
    QApplication::processEvents();
    WidgetTab1 *page = window->devicePicturePage;
    const auto x = [&window](QWidget *widget) { return widget->mapTo(window.frame.get(), QPoint()).x(); };
    const int middle = window.frame->width() / 2;
    const auto rightMargin = [page](QWidget *widget) {
        return page->width() - (widget->mapTo(page, QPoint()).x() + widget->width());
    };

    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_GT(x(window->connectTypeLabel), x(window->writeTypeBox));
    EXPECT_GT(x(window->languageLabel), x(window->languageBox));
    EXPECT_EQ(rightMargin(window->connectTypeLabel), 15);
    EXPECT_GT(x(window->modelLabel), middle);
    EXPECT_LT(x(window->startButton), middle);
    EXPECT_LT(x(window->partitionCheckBox), middle);
    const WidgetTab1::Picture picture = page->picture();
    EXPECT_EQ(page->width() - 1 - picture.body.right(), 15);
    EXPECT_LT(picture.button.left(), picture.screen.left());
    EXPECT_EQ(pagePixel(page, page->width() - 20, picture.body.bottom() - 3), kBodyGrey);
    EXPECT_NE(pagePixel(page, 20, picture.body.bottom() - 3), kBodyGrey);
    // The progress bar's percentage shows before anything is filled.
    const QImage bar = window->progressBar->grab().toImage();
    bool percentShown = false;
    for (int px = bar.width() / 3; px < bar.width() * 2 / 3 && !percentShown; ++px)
        for (int py = 0; py < bar.height() && !percentShown; ++py)
            percentShown = bar.pixelColor(px, py).lightness() < 100;
    EXPECT_TRUE(percentShown) << window->progressBar->text().toStdString();
    window.screenshot(QStringLiteral("full-face-mirrored-ar"));
    QTest::mouseClick(page, Qt::MiddleButton, {}, QPoint(page->width() - 1 - 734, 310));
    EXPECT_TRUE(window.controller->isLocalImageMode());

    window->languageBox->setCurrentIndex(window->languageBox->findData("en"));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_LT(x(window->connectTypeLabel), x(window->writeTypeBox));
    EXPECT_EQ(window->connectTypeLabel->mapTo(page, QPoint()).x(), 15);
    EXPECT_LT(x(window->modelLabel), middle);
    EXPECT_GT(x(window->startButton), middle);
    EXPECT_EQ(page->picture().body.left(), 15);
    EXPECT_EQ(pagePixel(page, 20, page->picture().body.bottom() - 3), kBodyGrey);
}

TEST(Window, DevicePictureFillsFromTheBottomWithProgress)
{
    WindowFixture::Options options;
    options.trevixMode = true;
    WindowFixture window(options);
    WidgetTab1 *page = window->devicePicturePage;
    const int bottom = 239;

    window->onSetprogressBarValue(0);
    QApplication::processEvents();
    EXPECT_EQ(pagePixel(page, 20, bottom - 3), kBodyGrey);
    window.screenshot(QStringLiteral("picture-0"));

    window->onSetprogressBarValue(50);
    QApplication::processEvents();
    EXPECT_EQ(window->progressBar->value(), 50);
    EXPECT_EQ(page->picture().fill.top(), bottom + 1 - 62);
    EXPECT_EQ(pagePixel(page, 100, bottom - 5), kFillBlue);
    EXPECT_EQ(pagePixel(page, 20, bottom - 61), kFillBlue);
    EXPECT_EQ(pagePixel(page, 20, bottom - 63), kBodyGrey);
    window.screenshot(QStringLiteral("picture-50"));

    emit page->sigSetPicJD(150);
    QApplication::processEvents();
    EXPECT_EQ(page->progress(), 100);
    EXPECT_EQ(pagePixel(page, 20, 120), kFillBlue);
    window.screenshot(QStringLiteral("picture-100"));

    emit page->sigSetPicJD(-5);
    QApplication::processEvents();
    EXPECT_EQ(page->progress(), 0);
}

TEST(Window, MiddleClickOnTheHiddenSpotOpensLocalImageMode)
{
    WindowFixture window({});
    WidgetTab1 *page = window->devicePicturePage;
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(720, 310));
    QTest::mouseClick(page, Qt::MiddleButton, {}, QPoint(760, 320));
    EXPECT_FALSE(window.controller->isLocalImageMode());
    EXPECT_FALSE(window->imagePathField->isVisible());

    QTest::mouseClick(page, Qt::MiddleButton, {}, QPoint(759, 320));
    EXPECT_TRUE(window.controller->isLocalImageMode());
    EXPECT_TRUE(window->imagePathField->isVisible());
    EXPECT_TRUE(window->imageChooserButton->isVisible());
    EXPECT_TRUE(WidgetTab1::isInHiddenSpot(QPoint(709, 305)));
    EXPECT_FALSE(WidgetTab1::isInHiddenSpot(QPoint(708, 305)));
    EXPECT_FALSE(WidgetTab1::isInHiddenSpot(QPoint(709, 321)));
    EXPECT_TRUE(window->imagePathField->text().isEmpty()) << "no default image: no folder to burn";
    window.screenshot(QStringLiteral("local-image-mode"));
}

TEST(Window, ProfileManagedMethodsTakeOverAndGiveBackTheWriteTypeBox)
{
    WindowFixture window({});
    CustomComboBox *box = window->writeTypeBox;
    box->setCurrentIndex(1);
    ASSERT_EQ(box->currentText(), "HID");
    window->restartCheckBox->setChecked(false);

    window.controller->selection().selectedProfile = profile("Hadrix", SupportedDeviceRow::HidOta);
    window->refreshUpgradeMethodUi();
    EXPECT_EQ(box->count(), 1);
    EXPECT_EQ(box->currentText(), "HID OTA");
    EXPECT_EQ(box->size(), QSize(100, 27));
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(window->upgradeMethodLabel->text(), "    Upgrade method: HID OTA");
    EXPECT_FALSE(window->iapCheckBox->isEnabled());
    EXPECT_FALSE(window->iapCheckBox->isChecked());
    EXPECT_FALSE(window->partitionCheckBox->isEnabled());
    EXPECT_TRUE(window->restartCheckBox->isChecked());
    EXPECT_FALSE(window->restartCheckBox->isEnabled());

    // From HID OTA to IAP the text saved before HID OTA stays.
    window.controller->selection().selectedProfile = profile("Yandrel", SupportedDeviceRow::Iap);
    window->refreshUpgradeMethodUi();
    EXPECT_EQ(box->currentText(), "IAP");
    EXPECT_EQ(box->size(), QSize(61, 27));
    EXPECT_TRUE(window->iapCheckBox->isEnabled());

    window.controller->selection().selectedProfile = profile("Lubrec", SupportedDeviceRow::Burn);
    window->refreshUpgradeMethodUi();
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentText(), "HID");
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->size(), QSize(61, 27));
    EXPECT_EQ(box->popupListHeight(), 52);
    EXPECT_TRUE(box->toolTip().isEmpty());
    EXPECT_EQ(window->upgradeMethodLabel->text(), "    Upgrade method: HID");
    EXPECT_FALSE(window->restartCheckBox->isChecked());
    EXPECT_TRUE(window->restartCheckBox->isEnabled());

    // A burn profile after a burn profile changes nothing.
    box->setCurrentIndex(0);
    window->refreshUpgradeMethodUi();
    EXPECT_EQ(box->currentText(), "USB");
}

// A discovery whose scan moves the selector, as a refill does.
class SelectorMovingDiscovery : public DeviceDiscovery
{
public:
    explicit SelectorMovingDiscovery(QComboBox *selector)
        : m_selector(selector)
    {
    }
    QList<DetectedDevice> scanConnectedDevices(DiscoveryControl &) override
    {
        m_selector->setCurrentIndex(1);
        return {};
    }
    void updateAfterScan(DiscoveryControl &, const QList<DetectedDevice> &) override {}
    bool applySelectedDevice(DiscoveryControl &) override { return true; }
    void refreshSelectedDeviceStatus(DiscoveryControl &) override {}

private:
    QComboBox *m_selector;
};

TEST(Window, SelectorChangesDuringARefillOrWithoutAnIndexChangeNothing)
{
    WindowFixture window({});
    window->deviceSelector->addItem(QStringLiteral("Lubrec"), QStringLiteral("key-1"));
    SelectorMovingDiscovery discovery(window->deviceSelector);
    window.controller->setDeviceDiscovery(&discovery);
    window.controller->refreshConnectedDevices();
    EXPECT_EQ(window->deviceSelector->currentIndex(), 1);
    EXPECT_TRUE(window.controller->selection().selectedDeviceKey.isEmpty());
    window->deviceSelector->setCurrentIndex(-1);
    EXPECT_TRUE(window.controller->selection().selectedDeviceKey.isEmpty());
    window->deviceSelector->setCurrentIndex(1);
    EXPECT_EQ(window.controller->selection().selectedDeviceKey, "key-1");
}

TEST(Window, LanguageBoxRetranslatesAndStoresTheChoice)
{
    WindowFixture window({});
    CustomComboBox *languages = window->languageBox;
    ASSERT_EQ(languages->count(), 14);
    EXPECT_EQ(languages->popupListHeight(), 364);
    EXPECT_EQ(languages->currentData().toString(), "en");

    // Choosing the current language again stores nothing.
    languages->setCurrentIndex(languages->findData("en"));
    EXPECT_FALSE(QSettings("RuRoziZuderUv", "Flashwright").contains("language"));

    window->onSetStateTitle(QStringLiteral("Downloading"));
    const QStringList codes = LanguageUtilities::instance()->languageCodes();
    for (const QString &code : codes) {
        languages->setCurrentIndex(languages->findData(code));
        EXPECT_EQ(LanguageUtilities::instance()->languageString(), code);
        window.screenshot(QStringLiteral("full-face-") + code);
    }
    languages->setCurrentIndex(languages->findData("de"));
    EXPECT_EQ(window->connectTypeLabel->text(), "Port:");
    EXPECT_EQ(window->statusTitle->text(), "Status: Lädt herunter");
    EXPECT_EQ(window->deviceLabel->text(), "Gerät:");
    EXPECT_EQ(window->upgradeMethodLabel->text(), "    Methode: " + window->writeTypeBox->currentText());
    EXPECT_EQ(window->iapCheckBox->text(), "IAP-Update");
    EXPECT_EQ(window->deviceSelector->currentText(), "Kein Gerät gefunden");
    EXPECT_EQ(QSettings("RuRoziZuderUv", "Flashwright").value("language").toString(), "de");
    EXPECT_TRUE(window->startButton->styleSheet().contains("ENButton.png"));
    languages->setCurrentIndex(languages->findData("zh_HK"));
    EXPECT_TRUE(window->startButton->styleSheet().contains("url(:/images/Button.png)"));
}

// What a user reads in the window, language by language: every caption whole inside its
// control, no two controls over one another, all inside the window, and the enabled Upgrade
// button carrying the language's own word.
TEST(Window, EveryLanguageShowsEachCaptionWholeAndApart)
{
    // The least room between two texts that a reader still sees as two.
    const int kApart = 4;
    struct Shown
    {
        QWidget *widget;
        QString text;
    };
    const QStringList codes = LanguageUtilities::instance()->languageCodes();
    ASSERT_EQ(codes.size(), 14);
    for (const QString &code : codes) {
        SCOPED_TRACE(code.toStdString());
        WindowFixture::Options options;
        options.savedLanguage = code;
        WindowFixture window(options);
        ASSERT_EQ(LanguageUtilities::instance()->languageString(), code);
        window->startButton->setEnabled(true);
        QApplication::processEvents();
        window.screenshot(QStringLiteral("languages-") + code);
        const QRect inside = window.frame->rect();

        EXPECT_EQ(window->startButton->text(), LanguageUtilities::instance()->getTranslation("UpgradeButton", QString()));

        QList<Shown> shown;
        for (QWidget *widget : window.frame->findChildren<QWidget *>()) {
            if (!widget->isVisible())
                continue;
            if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty())
                shown.append({label, label->text()});
            else if (auto *button = qobject_cast<QAbstractButton *>(widget); button && !button->text().isEmpty())
                shown.append({button, button->text()});
            else if (auto *box = qobject_cast<QComboBox *>(widget))
                shown.append({box, box->currentText()});
        }
        ASSERT_GE(shown.size(), 10);
        for (const Shown &item : shown) {
            const QWidget *widget = item.widget;
            const QString what = QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(" \"") + item.text + QLatin1Char('"');
            const QRect place(widget->mapTo(window.frame.get(), QPoint(0, 0)), widget->size());
            EXPECT_TRUE(inside.contains(place)) << what.toStdString();
            const QFontMetrics metrics(widget->font());
            int room = widget->width();
            if (qobject_cast<const QComboBox *>(widget))
                room -= 20; // the drop-down arrow
            else if (qobject_cast<const QCheckBox *>(widget))
                room -= 18; // the box
            const auto *label = qobject_cast<const QLabel *>(widget);
            if (label && label->wordWrap()) {
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << what.toStdString();
            } else {
                for (const QString &line : item.text.split(QLatin1Char('\n')))
                    EXPECT_LE(metrics.horizontalAdvance(line), room) << what.toStdString();
            }
        }
        // Where a control's text is drawn: a label's text where its alignment puts it (a
        // right-to-left text set to the leading edge goes to the right), any other control whole.
        const auto inked = [&](const Shown &item) {
            QRect place(item.widget->mapTo(window.frame.get(), QPoint(0, 0)), item.widget->size());
            const auto *label = qobject_cast<const QLabel *>(item.widget);
            if (!label || label->wordWrap())
                return place;
            int width = 0;
            for (const QString &line : item.text.split(QLatin1Char('\n')))
                width = std::max(width, label->fontMetrics().horizontalAdvance(line));
            const Qt::Alignment alignment = label->alignment();
            const bool right = (alignment & Qt::AlignRight)
                               || ((alignment & Qt::AlignLeft) && !(alignment & Qt::AlignAbsolute) && item.text.isRightToLeft());
            if (alignment & Qt::AlignHCenter)
                return QRect(place.center().x() - width / 2, place.y(), width, place.height());
            return right ? QRect(place.right() - width, place.y(), width, place.height()) : QRect(place.x(), place.y(), width, place.height());
        };
        for (int i = 0; i < shown.size(); ++i) {
            const QRect first(shown[i].widget->mapTo(window.frame.get(), QPoint(0, 0)), shown[i].widget->size());
            const QRect firstInk = inked(shown[i]).adjusted(-kApart, 0, kApart, 0);
            for (int j = i + 1; j < shown.size(); ++j) {
                const QRect second(shown[j].widget->mapTo(window.frame.get(), QPoint(0, 0)), shown[j].widget->size());
                EXPECT_FALSE(first.intersects(second))
                    << shown[i].text.toStdString() << " over " << shown[j].text.toStdString();
                EXPECT_FALSE(firstInk.intersects(inked(shown[j])))
                    << shown[i].text.toStdString() << " runs into " << shown[j].text.toStdString();
            }
        }
        // The tab's title whole within its tab, and the tab within the bar.
        QTabBar *tabs = window->tabWidget->tabBar();
        const QRect tab = tabs->tabRect(0);
        EXPECT_TRUE(tabs->rect().contains(tab));
        EXPECT_LE(tabs->fontMetrics().horizontalAdvance(tabs->tabText(0)), tab.width() - 8) << tabs->tabText(0).toStdString();
    }
}

TEST(Window, SavedLanguageStartsTheNextWindowStart)
{
    WindowFixture::Options options;
    options.savedLanguage = QStringLiteral("ja");
    WindowFixture window(options);
    EXPECT_EQ(window->languageBox->currentData().toString(), "ja");
    EXPECT_EQ(window->tabWidget->tabText(0), "イメージ書込");
}

TEST(Window, LogCheckBoxShowsTheLogWindowAndClosingItUnchecksTheBox)
{
    WindowFixture window({});
    window->logCheckBox->setChecked(true);
    EXPECT_TRUE(window->logWindow->isVisible());
    window->logWindow->close();
    EXPECT_FALSE(window->logWindow->isVisible());
    EXPECT_FALSE(window->logCheckBox->isChecked());
    window->logCheckBox->setChecked(true);
    EXPECT_TRUE(window->logWindow->isVisible());
}

// The log window opens directly below the window wherever the window is by then, and inside
// the screen when there is no room below it.
TEST(Window, TheLogWindowOpensBelowTheWindowAndInsideTheScreen)
{
    WindowFixture window({});
    const QRect available = window.frame->screen()->availableGeometry();
    const auto showLog = [&window] {
        window->logCheckBox->setChecked(false);
        window->logCheckBox->setChecked(true);
        QApplication::processEvents();
        return window->logWindow->frameGeometry();
    };

    window.frame->move(available.left() + 300, available.top() + 120);
    QApplication::processEvents();
    const QRect frame = window.frame->frameGeometry();
    QRect log = showLog();
    EXPECT_EQ(log.topLeft(), QPoint(frame.left(), frame.bottom() + 1));
    EXPECT_EQ(log.width(), frame.width());

    // No room below: the log window still opens whole on the screen.
    window.frame->move(available.left() + 200, available.bottom() + 1 - frame.height() - 20);
    QApplication::processEvents();
    log = showLog();
    EXPECT_TRUE(available.contains(log)) << log.x() << "," << log.y();
    EXPECT_EQ(log.left(), window.frame->frameGeometry().left());
    EXPECT_FALSE(log.intersects(window.frame->frameGeometry()));
}

// On a 1280 x 720 screen the log window covers none of the window wherever the window is:
// beside it at its full size where there is room, shorter where there is not, and always
// inside the screen.
TEST(Window, TheLogWindowCoversNoneOfTheWindowOnASmallScreen)
{
    WindowFixture window({});
    const QRect screen(0, 0, 1280, 720);
    window->logWindowScreenArea = screen;
    const QSize frameSize = window.frame->frameGeometry().size();
    struct Case
    {
        const char *what;
        QPoint frame;
        QSize log;
    };
    const QList<Case> cases = {
        {"centred", QPoint((1280 - frameSize.width()) / 2, (720 - frameSize.height()) / 2),
         QSize(800, 720 - (720 - frameSize.height()) / 2 - frameSize.height())},
        {"top left", QPoint(0, 0), QSize(800, 170)},
        {"bottom right", QPoint(1280 - frameSize.width(), 720 - frameSize.height()), QSize(800, 170)},
    };
    for (const Case &c : cases) {
        window.frame->move(c.frame);
        QApplication::processEvents();
        window->logCheckBox->setChecked(false);
        window->logCheckBox->setChecked(true);
        QApplication::processEvents();
        const QRect log = window->logWindow->frameGeometry();
        const QRect frame = window.frame->frameGeometry();
        EXPECT_TRUE(screen.contains(log)) << c.what;
        EXPECT_FALSE(log.intersects(frame)) << c.what;
        for (QWidget *control : std::initializer_list<QWidget *>{window->startButton, window->statusTitle, window->logCheckBox,
                                                                 window->progressBar})
            EXPECT_FALSE(log.intersects(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()))) << c.what;
        EXPECT_EQ(log.size(), c.log) << c.what;
    }
    window.screenshot(QStringLiteral("log-window-small-screen"));
}

// The first chooser opens in the home folder when there is no Documents folder; the folder
// remembered is the chosen file's, also when its full path was typed into the dialog.
TEST(Window, TheChooserStartsAtHomeAndRemembersTheChosenFilesFolder)
{
    WindowFixture window({});
    window.controller->enableLocalImageMode();
    const QString home = TestEnvironment::currentHome();
    ASSERT_FALSE(QDir(home + QStringLiteral("/Documents")).exists());
    const QString chosen = TestEnvironment::writeFile(home + QStringLiteral("/elsewhere/deep/chosen.img"), "img");
    QString shown;
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = dialog->directory().absolutePath();
        // The user types the file's full path and presses Return.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name) {
            dialog->reject();
            return;
        }
        name->setText(chosen);
        QTest::keyClick(name, Qt::Key_Return);
    });
    answerer.start();
    window->imageChooserButton->click();
    answerer.stop();

    EXPECT_EQ(QFileInfo(shown).canonicalFilePath(), QFileInfo(home).canonicalFilePath());
    EXPECT_EQ(window.controller->loadLastDir(), QFileInfo(chosen).absolutePath());
    EXPECT_EQ(window.controller->firmwareImagePath(), chosen);
    EXPECT_EQ(window->imagePathField->text(), chosen);
}

TEST(Window, ClosingTheFrameDuringAnUpgradeStepIsRefused)
{
    WindowFixture window({});
    QSemaphore release;
    QFuture<void> step = QtConcurrent::run([&release] { release.acquire(); });
    window.controller->watchStep(step);
    bool warned = false;
    QTimer::singleShot(0, [&warned] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            warned = box->windowTitle() == QStringLiteral("Warning");
            box->accept();
        }
    });
    EXPECT_FALSE(window.frame->close());
    EXPECT_TRUE(warned);
    EXPECT_TRUE(window.frame->isVisible());
    release.release();
    // The step may not have started yet on a busy machine: it must not find the semaphore
    // gone when it does.
    step.waitForFinished();
}

} // namespace

namespace {

TEST(Window, DefaultImageIsTheFirstImgFileByName)
{
    TestEnvironment::writeFile(TestEnvironment::currentHome() + "/qmake/b.img", "b");
    TestEnvironment::writeFile(TestEnvironment::currentHome() + "/qmake/A.IMG", "a");
    TestEnvironment::writeFile(TestEnvironment::currentHome() + "/qmake/0.bin", "0");
    WindowFixture window({});
    EXPECT_EQ(window.controller->firmwareImagePath(), TestEnvironment::currentHome() + "/qmake/A.IMG");
    EXPECT_EQ(window->imagePathField->text(), window.controller->firmwareImagePath());
}

TEST(Window, APaletteChangeRecoloursTheDeviceStatusForADarkBase)
{
    WindowFixture window({});
    EXPECT_EQ(window->deviceStatusLabel->styleSheet(), "color: #175eb5;");
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    QApplication::setPalette(dark);
    QApplication::processEvents();
    const QString recoloured = window->deviceStatusLabel->styleSheet();
    const QString text = window->deviceStatusLabel->text();
    QApplication::setPalette(light);
    QApplication::processEvents();
    EXPECT_EQ(recoloured, "color: #80baff;");
    EXPECT_EQ(text, "No device found");
    EXPECT_EQ(window->deviceStatusLabel->styleSheet(), "color: #175eb5;");
}

} // namespace
