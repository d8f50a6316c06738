#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>

class DeviceController;
class QComboBox;
class QPushButton;

// The Pirrel Pro light-strip row of the settings window: a colour for one of the strip's four
// segments or for all of them, sent as the four-segment "SETLB". The settings window asks to
// show it for Pirrel Pro devices, but it stays hidden whatever is asked.
class PirrelProLightStripMenu : public QWidget
{
    Q_OBJECT

public:
    using ColourDialog = std::function<QColor(const QString &title)>;
    static constexpr int kAllSegments = 4;

    PirrelProLightStripMenu(DeviceController *&device, QWidget *parent = nullptr);
    ~PirrelProLightStripMenu() override;

    void setVisible(bool visible) override;
    // The four-segment packet for the menu's device: the segment's colour over the strip's
    // other segments as last loaded or sent; an invalid colour sends nothing.
    void sendDeviceLightChange(int segment, const QColor &colour) const;
    bool isDeviceSupport() const;
    void updateRgbSelectBtn();
    void setColourDialog(ColourDialog dialog);
    QComboBox *segmentBox() const;
    QPushButton *colourButton() const;
    QPushButton *restoreButton() const;

signals:
    void colorChanged(int segment, const QColor &colour);

protected:
    void showEvent(QShowEvent *event) override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};
