#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include "flashwrightcontroller.h"

class CustomComboBox;
class CustomTabWidget;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class TextWindow;
class WidgetTab1;

// Flashwright's window: shows the state of its FlashwrightController and hands the user's
// requests to it. It holds the controls, the log window and the IAP dialog; the controller
// holds everything else.
class bringToForeground : public QWidget
{
    Q_OBJECT
public:
    using VPID = SupportedDeviceRow;

    bringToForeground(QWidget *parent, FlashwrightController &controller);
    ~bringToForeground() override;

    FlashwrightController &flashController() const { return m_controller; }

    // --- Window ---
    void InitTabWidgetLayoutAndconnectTypeLabelUI();
    void InitcomboBoxUSBHIDCheckUI();
    void InitDefault1Layout();
    void InitCheckConnectTimer_textWindow_globalPos();
    void ImgChoseFileBtnClick();
    void InitMainLayout();
    void ApplyStartButtonStyle();
    void refreshUpgradeMethodUi();
    void InitLanguageComboBoxUI();
    void RefreshLanguageUI();
    void showWarningDialog(const QString &text, QWidget *parent);
    // The warning box itself, also before a window exists.
    static void showWarningBox(const QString &text, QWidget *parent);
    void setDeviceStatusColor(Qt::GlobalColor color);

    // Controls (created by the init methods).
    CustomTabWidget *tabWidget = nullptr;
    WidgetTab1 *devicePicturePage = nullptr;
    QLabel *connectTypeLabel = nullptr;
    CustomComboBox *writeTypeBox = nullptr;
    QLabel *languageLabel = nullptr;
    CustomComboBox *languageBox = nullptr;
    QLabel *deviceLabel = nullptr;
    CustomComboBox *deviceSelector = nullptr;
    QCheckBox *partitionCheckBox = nullptr;
    QCheckBox *splBox = nullptr;
    QCheckBox *envBox = nullptr;
    QCheckBox *osBox = nullptr;
    QCheckBox *rodataBox = nullptr;
    QCheckBox *dataBox = nullptr;
    QFrame *partitionRule = nullptr;
    QLabel *noticeLabel = nullptr;
    QLabel *upgradeMethodLabel = nullptr;
    QLabel *deviceStatusLabel = nullptr;
    QCheckBox *restartCheckBox = nullptr;
    QCheckBox *iapCheckBox = nullptr;
    QLabel *modelLabel = nullptr;
    QLabel *serverVersionLabel = nullptr;
    QLabel *statusTitle = nullptr;
    QCheckBox *logCheckBox = nullptr;
    QPushButton *startButton = nullptr;
    QLineEdit *imagePathField = nullptr;
    QPushButton *imageChooserButton = nullptr;
    QProgressBar *progressBar = nullptr;
    TextWindow *logWindow = nullptr;
    // The screen area the log window is placed in; its screen's free area when not valid (tests
    // set a smaller screen).
    QRect logWindowScreenArea;
    // The IAP dialog: hidden and shown by the window; made by the IAP engine.
    QPointer<QWidget> iapDialog;

public slots:
    void onSetprogressBarValue(int value);
    void onSetStateTitle(const QString &title);
    void onSetPVIDState(const QString &text);
    // A log line for the log window (the IAP dialog's lines come here).
    void AppendLog(TextWindow *window, const QString &text);
    void onIAPStateChanged(int state);

protected:
    // The Upgrade button shows its caption only while it is grey (its pictures carry it).
    void changeEvent(QEvent *event) override;

private:
    void connectController();
    void createIapDialog();
    void onDeviceSelectionChanged(int index);
    void chooseLocalImage();
    void fillWriteTypeBox();
    void applyReducedFace();
    QString noticeText() const;
    // The reduced face's notice, again after each device scan (it names what was found).
    void refreshLaunchNotice();
    // The whole application right to left where the language is written so (Arabic): the
    // layouts mirror their items, and this window its margins too.
    void applyLayoutDirection();
    void showDetectedDevices();
    void showDeviceStatus(const QString &title, Qt::GlobalColor color);
    void showLocalImageMode();
    // Directly below the window where it is now, inside the screen.
    void showLogWindow();
    void showDeviceCheck(bool running);
    void showUpgradeReady(bool ready);
    bool isLaunchMode() const { return m_controller.isLaunchMode(); }

    FlashwrightController &m_controller;
    QString savedWriteTypeText;
    QPoint windowPosition;
    QHBoxLayout *tabRow = nullptr;
    QVBoxLayout *ruleColumn = nullptr;
};
