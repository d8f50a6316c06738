#pragma once

#include <QString>
#include <QWidget>

class ImagebtnBox;
class KXActionTreeWidget;
class KXControllerSelectionInterface;
#include "actionlist/kxsearchbox.h"

// The head of the action panel: the search field, the edit-mode toggle and the controller
// tabs, which follow the model of the device being edited.
class KXSearchWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KXSearchWidget(QWidget *parent = nullptr, bool showManageButton = true);

    // The list the edit toggle works on; the list registers itself when it is made.
    void setActionTreeWidget(KXActionTreeWidget *list);
    ImagebtnBox *manageButton() const { return m_manageButton; }
    void setManageButtonVisible(bool visible);
    KXControllerSelectionInterface *controllerInterface() const { return m_controllers; }
    KXSearchBox *searchBox() const { return m_searchBox; }
    QString getCurrentController() const;
    void setControllerInterfaceHidden(bool hidden);
    // Hides or shows the "Keypad", "Information", "SecondaryScreen" or "Knob" tab; other
    // names are ignored.
    void setControllerHidden(const QString &controller, bool hidden);
    void clearSearchInput();

    // The tabs a model uses: "keys", "keys+information", "keys+knobs", "secondary screen",
    // "tap bar" or empty when the model names none of the rules.
    static QString tabSetOf(const QString &modelKey);
    // The model list n (1 to 8) the rules compare, in their order; empty for another n.
    static QStringList tabModelList(int n);

    // Shows the tabs the model uses and hides the others, choosing none; returns the tab a
    // device change then chooses. "" when the model names none of the rules: then only the
    // tap bar, theme and card tabs go. The window shows the current model's tabs before its
    // first show, so that show lays out only those.
    QString showTabsOf(const QString &modelKey);

signals:
    void sigCancelSearch();
    void sigSearchContentChanged(QString text);
    void sigControllerChanged(QString controller);
    void sigOnclickController(QString controller);

public slots:
    // The model's tabs (showTabsOf), then its first tab chosen.
    void onCurrentDeviceChanged(const QString &modelKey);
    void setThemeCardsVisible(bool visible);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ImagebtnBox *m_manageButton = nullptr;
    KXSearchBox *m_searchBox = nullptr;
    KXControllerSelectionInterface *m_controllers = nullptr;
    QString m_modelKey;
    bool m_themeCardsVisible = false;
};
