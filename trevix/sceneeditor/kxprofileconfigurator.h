#pragma once

#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;

// An application picker: its caption is the chosen application; a click opens a searchable
// popup of applications with "None" first and "Other..." last, which asks for any
// application (an executable or a .desktop entry).
class AppIdentifierSelectButton : public QPushButton
{
    Q_OBJECT

public:
    explicit AppIdentifierSelectButton(QWidget *parent = nullptr);
    ~AppIdentifierSelectButton() override;

    // The second group of applications shared by all pickers; only its length is used.
    static QStringList appsitems;
    static bool isApplication(const QString &path);

    void setItem(const QStringList &items);
    void addItem(const QString &item);
    void setSelectedItem(const QString &item);
    QString selectedItem() const { return m_selectedItem; }
    QStringList menuItems() const { return m_menuItems; }
    void showMenu();
    void SortMenuItemList();
    QString otherOptionText() const;
    bool isOtherOptionText(const QString &text) const;
    QString displayTextForItem(const QString &item) const;
    bool itemMatchesKeyword(const QString &item, const QString &keyword) const;
    void handleItemSelection(const QString &item, bool isOther);
    // The popup while it is open (null otherwise) and its list.
    QWidget *popup() const { return m_popup; }
    QListWidget *popupList() const { return m_popupList; }

signals:
    void sigOptionsChanged(const QString &item);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void fillList(QListWidget *list, const QString &keyword) const;
    void chooseOther();

    QString m_selectedItem;
    QStringList m_menuItems;
    QStringList m_baseItems;
    QWidget *m_popup = nullptr;
    QListWidget *m_popupList = nullptr;
};

// Binds the scene selected in the scene editor to up to three applications and marks the
// device's default scene ("*" in slot 0).
class KXProfileConfigurator : public QWidget
{
    Q_OBJECT

public:
    explicit KXProfileConfigurator(QWidget *parent = nullptr);
    ~KXProfileConfigurator() override;

    void initAppIdentifier(const QStringList &first, const QStringList &second);
    AppIdentifierSelectButton *picker(int slot) const;
    QCheckBox *defaultSceneCheckBox() const { return m_defaultSceneCheckBox; }
    QLabel *conflictTipsLabel() const { return m_conflictTipsLabel; }
    QLabel *selectSceneLabel() const { return m_selectSceneLabel; }
    QWidget *configuratorWidget() const { return m_configuratorWidget; }

signals:
    void sigAppIdentifierChanged(const QString &appIdentifier, int i = 0);

public slots:
    void showProfileConfiguratorList(const QStringList &identifiers);
    void showProfileConfigurator(const QString &identifier);
    void showSelectProfileTips();
    void onConflictDetected(const QString &text);
    void onSelectAppIdentifier(const QString &appIdentifier);
    void onDefaultProfileCheckBoxStateChanged(int newState);

private:
    void showScene(const QStringList &identifiers, bool allSlots);

    QLabel *m_selectSceneLabel = nullptr;
    QWidget *m_configuratorWidget = nullptr;
    QLabel *m_principleTipsLabel = nullptr;
    AppIdentifierSelectButton *m_pickers[3] = {nullptr, nullptr, nullptr};
    QLabel *m_conflictIconLabel = nullptr;
    QLabel *m_conflictTipsLabel = nullptr;
    QCheckBox *m_defaultSceneCheckBox = nullptr;
    QLabel *m_defaultSceneTipsLabel = nullptr;
};
