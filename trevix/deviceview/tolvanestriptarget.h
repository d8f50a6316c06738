#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QObject;

// What the device view of a Tolvane keyboard asks of its card strip widget: the touch calls
// its gesture table makes (device points on the 1680 x 176 strip), the two scene swipes and the
// keyboard-area events. The strip widget, built above the view, implements it.
class TolvaneStripTarget
{
public:
    virtual ~TolvaneStripTarget() = default;

    virtual void touchTolvanePressed(QPoint pos) = 0;
    virtual void touchTolvaneLongPressed(QPoint pos) = 0;
    virtual void touchTolvaneMove(QPoint pos) = 0;
    virtual void touchTolvaneReleased(QPoint pos) = 0;
    virtual void touchTolvaneMoveReleased(QPoint pos) = 0;
    virtual void touchCancel(QPoint pos) = 0;
    // Raise the strip's sigSwitchToNextProfile / sigSwitchToPreviousProfile.
    virtual void switchToNextScene() = 0;
    virtual void switchToPreviousScene() = 0;
    // A key press with the keyboard-area codes: area 0, 1 or 2.
    virtual void sendKeyboardAreaEvent(int area) = 0;

    // The strip's scene-step, page and controller requests (of its items and its swipes), for
    // whoever shows the strip; each handler that is set is called as long as context lives.
    struct Requests
    {
        std::function<void(const QString &deviceUUID, const QString &serialNumber)> toDefaultScene;
        std::function<void(const QString &deviceUUID, const QString &serialNumber)> toPreviousScene;
        std::function<void(const QString &deviceUUID, const QString &serialNumber)> toNextScene;
        std::function<void(const QString &controller)> controllerChanged;
        // A card's page keys (sigPreviousPage, sigNextPage, sigGotoPage with the page number).
        std::function<void()> toPreviousPage;
        std::function<void()> toNextPage;
        std::function<void(int page)> toPage;
    };
    virtual void passRequestsOn(QObject *context, const Requests &requests) = 0;
};
