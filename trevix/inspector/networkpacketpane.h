#pragma once

#include <QObject>

class KXActionCanvasLabel;
class KXPropertyInspectorWidget;
class KXTextEdit;
class QLabel;
class QLineEdit;
class QWidget;

// The inspector's network packet pane: address, port and the packet as hexadecimal pairs,
// each stored as typed through the panel's write path. Sending is the key's own work. It
// builds its rows in the pane place the panel gives it and wires its edits itself.
class NetworkPacketPane : public QObject
{
public:
    NetworkPacketPane(KXPropertyInspectorWidget *panel, QWidget *place);
    void wire();
    // Shows the key's stored values; filling stores nothing.
    void fill(KXActionCanvasLabel *key);

    QLineEdit *addressEdit() const { return m_address; }
    QLineEdit *portEdit() const { return m_port; }
    KXTextEdit *packetEdit() const { return m_packet; }
    QLabel *counter() const { return m_counter; }

private:
    void onAddressEdited(const QString &text);
    void onPortEdited(const QString &text);
    void onPacketChanged();
    void showCount(int length);

    static constexpr int kPacketMaxLength = 256;
    KXPropertyInspectorWidget *m_panel;
    QWidget *m_place;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_port = nullptr;
    KXTextEdit *m_packet = nullptr;
    QLabel *m_counter = nullptr;
    bool m_filling = false;
};
