#pragma once

#include <QList>
#include <QWidget>

class HadrixSettingsedLabel;
class KXActionCanvasLabel;
class KXDeviceDisplayWidget;
class QLabel;

// The shared base of the dial-pad widget's pages: a 570 x 400 page with the device picture
// in its middle, its keys and one marker per key. The page's keys are appended to the device
// view's key list as well, so the view loads scenes into them and routes events by location.
class OrvoHadrixParent : public QWidget
{
    Q_OBJECT

public:
    OrvoHadrixParent(QList<KXActionCanvasLabel *> &viewKeys, const QString &picturePath, KXDeviceDisplayWidget *view,
                     QWidget *parent = nullptr);

    virtual void setAllActionBtnisShow(bool show);
    virtual void setCurrentDevice() = 0;

    HadrixSettingsedLabel *findSettingsedForAction(const KXActionCanvasLabel *key) const;
    QList<KXActionCanvasLabel *> &RactionV() { return m_keys; }
    const QList<KXActionCanvasLabel *> &keys() const { return m_keys; }
    const QList<HadrixSettingsedLabel *> &markers() const { return m_markers; }
    KXActionCanvasLabel *RActionCanvasLabelForActionList(int location) const;
    void RealseBtnClicked();
    QLabel *backgroundLabel() const { return m_background; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

    KXDeviceDisplayWidget *m_view = nullptr;
    QLabel *m_background = nullptr;
    QList<KXActionCanvasLabel *> m_keys;
    QList<HadrixSettingsedLabel *> m_markers;
    QList<KXActionCanvasLabel *> &m_viewKeys;
};
