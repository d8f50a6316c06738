#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The command layer of a simulated ArtInChip boot loader: takes the data of OUT transactions
// (UPGC headers and their payloads) and produces the data of IN transactions (UPGR responses
// and query results), keeping a flash image per component. It knows nothing of framing.
class KXSimulatedAicCommandSet
{
public:
    enum class Stage { BootRom = 0, Updater = 1 };

    struct Settings
    {
        quint32 blockSize = 0x800;
        int hardwareInfoLength = 64;
        // image.target.* components read back a CRC of 0 (a device that does not compute it).
        bool zeroTargetCrc = false;
        quint32 burnResult = 0;
        quint32 runResult = 0;
        // Off: only the CRC of what arrived is kept (long benchmark runs).
        bool keepFlash = true;
        // The USB boot ROM takes nothing but the components it runs.
        bool refuseTargetsInBootRom = false;
    };

    // What the transaction layer is to do after a transaction: the reset text arrived, the
    // reset was answered, or the answer to "image.updater.spl" was read (the device now
    // starts its updater).
    enum class Event { None, ResetReceived, ResetAnswered, UpdaterStarted };

    struct Component
    {
        QString name;
        QString partition;
        quint32 size = 0;
        bool run = false;
    };

    KXSimulatedAicCommandSet();
    explicit KXSimulatedAicCommandSet(const Settings &settings);

    void setSettings(const Settings &settings);
    Settings settings() const { return m_settings; }
    Stage stage() const { return m_stage; }
    void setStage(Stage stage) { m_stage = stage; }
    // A new session: the next OUT data must be a header.
    void restart();

    // The data stage of one OUT transaction; false when the device refuses it.
    bool out(const QByteArray &data);
    // The data stage of one IN transaction of that length; nothing when the device has
    // nothing of that length to give.
    std::optional<QByteArray> in(int length);
    // What the last transaction asked of the device beyond its answer; read once.
    Event takeEvent();

    // Bytes of component data received by 0x12 since the device was made.
    qint64 dataBytesReceived() const { return m_dataBytes; }
    void corruptNextCrc() { m_corruptNextCrc = true; }

    QMap<QString, QByteArray> flash() const { return m_flash; }
    QMap<QString, quint32> flashCrc() const { return m_flashCrc; }
    QList<int> commandLog() const { return m_commands; }
    QList<QByteArray> configurations() const { return m_configurations; }
    QString lastShellCommand() const { return m_shell; }

private:
    enum class Expect { Header, Payload, Response, Result };

    bool execute();
    bool acceptComponentData(const QByteArray &data);
    void answer(quint8 status, const QByteArray &result);
    QByteArray word(quint32 value) const;

    Settings m_settings;
    Stage m_stage = Stage::BootRom;
    Expect m_expect = Expect::Header;
    quint8 m_command = 0;
    quint32 m_announced = 0;
    quint32 m_payloadExpected = 0;
    QByteArray m_payload;
    quint32 m_payloadReceived = 0;
    QByteArray m_response;
    QByteArray m_result;
    Event m_event = Event::None;
    Event m_eventAfterAnswer = Event::None;

    Component m_component;
    quint32 m_componentCrc = 0;
    bool m_corruptNextCrc = false;
    qint64 m_dataBytes = 0;
    QMap<QString, QByteArray> m_flash;
    QMap<QString, quint32> m_flashCrc;
    QList<int> m_commands;
    QList<QByteArray> m_configurations;
    QString m_shell;
};
