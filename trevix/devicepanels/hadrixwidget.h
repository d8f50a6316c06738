#pragma once

#include "deviceview/actionringpanel.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QWidget>

#include <functional>

class HadrixButton;
class KXActionCanvasLabel;
class KXActionTreeWidget;
class KXDeviceDisplayWidget;
class OrvoHadrixActionRingWidget;
class OrvoHadrixDialpodWidget;
class OrvoHadrixParent;
class QHBoxLayout;
class QVBoxLayout;

// The editor of the Orvo-Hadrix dial pod, in place of a key grid: a column of page selectors
// (action ring, dial pod, the family's key pad as a mere picture) and the page beside it. It
// is what the device view drives the action ring through (ActionRingPanel).
class HadrixWidget : public QWidget, public ActionRingPanel
{
    Q_OBJECT

public:
    // The selectors' pages: ActionRingPanel's kActionRingPage and kDialpodPage, and the
    // family's key pad shown as a mere picture (a page name, spelled like that pad's model key).
    static constexpr const char *kKeyPadPage = "Orvo-Hadrix-KeyPad";

    // mainWindow: the window whose action list is told when the ring is configured (may be
    // null; the action list is then found nowhere).
    HadrixWidget(QList<KXActionCanvasLabel *> &viewKeys, KXDeviceDisplayWidget *view, QWidget *mainWindow,
                 QWidget *parent = nullptr);
    ~HadrixWidget() override;

    bool createHadrixWidget(const QString &pageName);
    void GoWidgetForWidgetName(const QString &pageName);
    OrvoHadrixActionRingWidget *RACtionWidget() const;
    OrvoHadrixDialpodWidget *dialpodPage() const;
    QWidget *GetCurrentShowWidget() const;
    KXActionCanvasLabel *GetNowClickedActionRing() const;
    void ShowWarringDialog();
    void enterActionRingPage(KXActionCanvasLabel *key);
    void setAllActionBtnisShow(bool show);
    void AskingStatusForDevice();
    HadrixButton *selector(const QString &pageName) const;
    // The action list whose drag ends reach the current page (onSignalsDragEvent).
    // Found in the main window when none is set.
    void setActionTree(KXActionTreeWidget *tree);
    // The warning box (tests replace it; by default a modal message box).
    void setWarningHandler(std::function<void()> handler) { m_warning = std::move(handler); }

    // ActionRingPanel
    bool hasActionRing() const override;
    bool isActionRingShown() const override;
    bool isActionRingPageCurrent() const override;
    QString currentActionId() const override;
    void setCurrentActionId(const QString &actionId) override;
    void clickedCanvasLabel() override;
    void closeActionRingWidgetAnimation() override;
    void closeActionRingWidgetSteps() override;
    void showActionRingWidget() override;
    void goWidgetForWidgetName(const QString &pageName) override { GoWidgetForWidgetName(pageName); }
    void showPageForName(const QString &pageName) override { ShowPageForName(pageName); }
    QList<KXActionCanvasLabel *> ringKeys() const override;

signals:
    void signalCreateHadrixWidget();

public slots:
    void onClickedBtn();
    void ShowPageForName(const QString &pageName);
    void onSignalsDragEvent(bool isSuccess);
    void onEnterActionRingSettingPageSig();
    void setActionRingShowPos(const QPoint &point);
    // The main window was shown: an open ring closes at once, without running a slot.
    void onMainWindowShown() { closeActionRingWidgetSteps(); }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;

private:
    using Entry = QPair<HadrixButton *, OrvoHadrixParent *>;
    void showEntry(Entry &entry);
    void setOnConfigActionRing(bool on);
    KXActionTreeWidget *findActionTree();

    HadrixButton *m_currentButton = nullptr;
    OrvoHadrixParent *m_currentPage = nullptr;
    QMap<QString, Entry> m_pages;
    QHBoxLayout *m_layout = nullptr;
    QVBoxLayout *m_selectorColumn = nullptr;
    KXDeviceDisplayWidget *m_view = nullptr;
    QList<KXActionCanvasLabel *> &m_viewKeys;
    QPointer<QWidget> m_mainWindow;
    QPointer<KXActionTreeWidget> m_actionTree;
    std::function<void()> m_warning;
};
