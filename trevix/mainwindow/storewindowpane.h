#pragma once

#include <QObject>
#include <QPointer>

class KXStore;
class Trevix;

// The store window: its log lines, and what it installs and removes, to the window.
class StoreWindowPane : public QObject
{
public:
    explicit StoreWindowPane(Trevix *window);
    void wire();
    KXStore *widget() const { return m_widget; }

private:
    Trevix *m_window;
    QPointer<KXStore> m_widget;
};
