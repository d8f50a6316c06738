#pragma once

#include "appearance/titlestylecontrols.h"

#include <QColor>
#include <QWidget>

class QPushButton;

// The title style popup of the property inspector: the controls of the global editor without
// preview, Apply and Restore. Every change is emitted at once as the whole style
// (sendChangeTitleStyle), which the inspector stores on the shown key; the restore-default
// button asks the inspector to drop the key's own style (sendRestoreDefaultTitleStyle). The
// popup writes nothing itself; initControlState fills it without emitting.
class FontStyleWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FontStyleWidget(QWidget *parent = nullptr);
    ~FontStyleWidget() override;

    void initWidget();
    void initControlState(Qt::CheckState state, int alignment, QString family, int size, bool bold, bool italic,
                          bool underline, QColor colour);
    void changedBottomCenterStytle();
    void changedCenterStytle();
    void changedTopCenterStytle();
    void changedBoldStytle();
    void changedItalicStyle();
    void changedUnderLineStyle();
    void changedColorStyle();

    const TitleStyleControls &controls() const { return m_controls; }
    QPushButton *restoreDefaultButton() const { return m_restoreDefault; }
    int alignment() const { return m_alignment; }
    QColor titleColour() const { return m_colour; }

signals:
    void sendChangeTitleStyle(const Qt::CheckState &state, int flagFontPosition, const QString &fontFamily, int fontSize,
                              bool isBlod, bool isItalic, bool isUnderLine, const QColor &colour);
    void sendRestoreDefaultTitleStyle();
    // Declared for the inspector's connections; the whole style goes out as one signal.
    void sendIsShowTitle(const Qt::CheckState &state);
    void sendFontPosition(int position);
    void sendFontFamily(const QString &fontFamily);
    void sendFontSize(int fontSize);
    void sendFontBoldState(bool isBlod);
    void sendFontItalicState(bool isItalic);
    void sendFontUnderLineState(bool isUnderLine);
    void sendFontColor(const QColor &colour);

public slots:
    void clickedNoShowTitle(int state);
    void clickedFontPositionButton();
    void changedFontFamily(const QString &fontFamily);
    void changedFontSize(int size);
    void clickedBoldButton();
    void clickedItalicButton();
    void clickedUnderLineButton();
    void changedFontColor();
    void changeTitleStyle();

private:
    TitleStyleControls m_controls;
    QPushButton *m_restoreDefault = nullptr;
    int m_alignment = TitleStyleControls::kBottom;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    QColor m_colour = Qt::white;
};
