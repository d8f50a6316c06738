#pragma once

#include "devicepanels/orvohadrixparent.h"

#include <QPoint>

// The dial-pod page: the device picture with its four keys and two knobs around it, drawn
// whenever the page is shown.
class OrvoHadrixDialpodWidget : public OrvoHadrixParent
{
    Q_OBJECT

public:
    static constexpr int kKeyCount = 6;
    static constexpr int kKeySize = 55;
    static constexpr int kMarkerSize = 20;

    OrvoHadrixDialpodWidget(QList<KXActionCanvasLabel *> &viewKeys, KXDeviceDisplayWidget *view,
                            QWidget *parent = nullptr);

    void setAllActionBtnisShow(bool show) override;
    void setCurrentDevice() override;

    // Key and marker positions for a picture at pictureAt of side pictureSize.
    struct Layout
    {
        QPoint keys[kKeyCount];
        QPoint markers[kKeyCount];
    };
    static Layout layoutFor(QPoint pictureAt, int pictureSize);
};
