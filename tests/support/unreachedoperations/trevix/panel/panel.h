#pragma once

#include "panel/panelservices.h"

#include <QWidget>

#include <functional>

class Panel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int level READ level WRITE setLevel)

public:
    using AddressProvider = std::function<QString(const QString &serial)>;

    explicit Panel(QWidget *parent = nullptr);
    ~Panel() override;

    void setAddressProvider(AddressProvider provider);
    static void setMenuRunner(std::function<int(int)> runner);
    void setRefusalListener(std::function<void()> listener);

    int level() const;
    void setLevel(int level);
    void refresh();
    void refreshForTests();
    void rebuild();
    QSize sizeHint() const override;
    static int startLevel();

signals:
    void sigOpened();
    void sigClosed(int reason);
    void sigForwarded();
    void sigQueued();
    void sigOnlyInTests();
    void sigNeverEmitted();
    void sigUnheard();
    void sigHeardByTests(int level);
    void sigOnlyDisconnected();
    void sigHeardInATemplate();

private:
    void privateHelper();
    AddressProvider m_provider;
    int m_level;
};

class OtherPanel : public QObject
{
    Q_OBJECT
public:
    void rebuild();
};
