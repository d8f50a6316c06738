#pragma once

#include "kxlibrary/protocol/keyboardmacrocodec.h"
#include "kxlibrary/protocol/keyboardmacropackets.h"

#include <QByteArray>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPointer>

#include <functional>

class ActionDelegate;
class DeviceController;
class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;
class QWidget;

// Every wait of the editor, replaceable so tests need not wait.
struct MacroRecorderTimings
{
    int readDelayMs = 100;        // after construction, before the macros are read
    int receiveTimeoutMs = 3000;  // a read ends this long after the last data
    int sendGuardMs = 3000;       // replies are ignored this long after a record was sent
    int deferredRefreshMs = 30;   // table refresh after typed steps
    int tickMs = 1000;            // the record button's clock
    int rebindPauseMs = 100;      // between the two records of a rebind (blocks)
};

// The editor of a keyboard's six on-board macros for one key of the keyboard: reads them,
// records typed keys with their delays, edits the steps and binds a slot to the key, which
// writes the slot's record to the keyboard. All on the GUI thread.
class MacroRecorder : public QDialog
{
    Q_OBJECT

public:
    MacroRecorder(int keyIndex, QPointer<DeviceController> device, bool jsonForm, QWidget *parent = nullptr);
    ~MacroRecorder() override;

    // ---- Waits and clocks (tests) ----
    static void setDefaultTimings(const MacroRecorderTimings &timings);
    void setTimings(const MacroRecorderTimings &timings);
    // Milliseconds for measured delays; empty: an elapsed-time clock.
    void setClock(std::function<qint64()> nowMs);
    void setSleeper(std::function<void(int ms)> sleep);

    int keyIndex() const { return m_keyIndex; }
    void setKeyIndex(int keyIndex);
    // Lets the user choose the key (first to last) in the editor, beside "Bind".
    void offerKeyChoice(int first, int last);
    QSpinBox *keyChoice() const { return m_keyChoice; }
    MacroMode macroMode() const { return m_mode; }
    void setMacroMode(MacroMode mode) { m_mode = mode; }
    bool isRecording() const { return m_recording; }
    bool isInserting() const { return m_inserting; }
    bool isReceiving() const { return m_receiving; }
    bool isSending() const { return m_sending; }

    // ---- The slot table (slots 0 to 5) ----
    int slotActionCount(int slot) const;
    const MacroAction &slotAction(int slot, int index) const;
    int slotBindKeyCount(int slot) const;
    int slotBindKeyAt(int slot, int index) const;
    bool slotHasBindKey(int slot, int key) const;
    QString slotName(int slot) const;
    void appendSlotAction(int slot, uint16_t keyCode, uint8_t isKeyDown, uint32_t interval);
    void insertSlotAction(int slot, int index, const MacroAction &action);
    void removeSlotAction(int slot, int index);
    void clearSlotActions(int slot);
    void setSlotActionInterval(int slot, int index, uint32_t interval);
    void bindSlotToKey(int slot, int key);
    void removeSlotBindKey(int slot, int key);
    void unbindSlot(int slot);
    void applySlotMacroData(int slot, const MacroRecord *record);
    void clearAllSlotData();
    void collectMacroData(MacroRecord *record) const;
    int findSlotForMacro(const MacroRecord *record) const;
    void applyReceivedMacro(const MacroRecord *record);

    // ---- Recording ----
    void stopRecording();
    void appendAction(uint16_t keyCode, uint8_t isKeyDown);
    void releaseAllPressedKeys();
    static QString modifierToString(uint8_t modifier);

    // ---- Slots and binding ----
    void switchToSlot(int slot);
    int checkBindConflict(int slot);

    // ---- Transfer ----
    void sendMacroRecord(const MacroRecord &record);
    void sendCrtCommand(const QByteArray &header, const QByteArray &data);
    void unbindKeyFromSlot(int slot, int key);
    void processCompleteMacroData();
    void requestRetransmission();
    void resetReceiveState();

    // Widgets tests reach.
    QTableWidget *actionTable() const { return m_table; }
    QPushButton *recordButton() const { return m_recordButton; }
    QPushButton *bindButton() const { return m_bindButton; }
    QPushButton *clearAllButton() const { return m_clearAllButton; }
    QWidget *bindKeyBox() const { return m_bindKeyBox; }
    QComboBox *intervalCombo() const { return m_intervalCombo; }
    QSpinBox *intervalSpin() const { return m_intervalSpin; }
    ActionDelegate *actionDelegate() const { return m_delegate; }

public slots:
    void toggleRecording();
    Q_INVOKABLE void insertAbove(int row);
    Q_INVOKABLE void insertBelow(int row);
    void clearActions();
    void onRecordingTimerTick();
    void onDeferredRefresh();
    void onActionEdited(int row, int column);
    Q_INVOKABLE void removeSelectedAction();
    void onIntervalModeChanged(int index);
    void onDefaultIntervalChanged(int value);
    void onMacroTabClicked();
    void bindMacroToKey();
    void readFromDevice();
    void clearAllMacros();
    // A keyboard's answer, as its device controller read it.
    void onMacroReply(const KeyboardMacroReply &reply);
    void onReceiveTimeout();

signals:
    void sigMacroSent(int keyIndex);
    void sigMacroRead(int keyIndex);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setupUI();
    void connectSignals();
    void refreshActionTable();
    void appendActionRow();
    void refreshBindArea();
    void refreshMacroTabs();
    void startRecordingState(bool inserting);
    void setRecordButtonStyle(int state);
    void setWatchedFilters(bool on);
    void scrollAfterRefresh();
    bool validSlot(int slot) const { return slot >= 0 && slot < 6; }
    bool deviceOpen() const;
    int packetSize() const;
    void write(const QByteArray &packet);
    QList<int> missingChunks() const;
    qint64 elapsedMs() const;
    void restartClock();
    void releaseDevice();
    void dropReceivedData();

    int m_keyIndex = 0;
    QPointer<DeviceController> m_device;
    MacroMode m_mode = MacroModeBinary;
    MacroRecord m_slots[6];
    int m_currentSlot = 0;

    bool m_recording = false;
    bool m_inserting = false;
    int m_insertPosition = -1;
    int m_insertSide = 0; // 0 above, 1 below
    QList<uint16_t> m_pressedKeys;
    int m_seconds = 0;
    QElapsedTimer m_clock;
    qint64 m_clockStart = 0;
    std::function<qint64()> m_now;
    std::function<void(int)> m_sleep;
    bool m_refreshPending = false;
    int m_intervalMode = 0; // 0 "Actual", 1 "Default"
    int m_defaultInterval = 10;

    // Transfer state.
    bool m_receiving = false;
    uint32_t m_expectedSize = 0;
    int m_expectedChunks = 0;
    QMap<int, QByteArray> m_chunks;
    QByteArray m_buffer;
    bool m_sending = false;
    bool m_deviceReleased = false;
    bool m_readReportsBefore = true; // the device's read-report switch before the editor

    MacroRecorderTimings m_timings;
    QTimer *m_tickTimer = nullptr;
    QTimer *m_deferredRefreshTimer = nullptr;
    QTimer *m_receiveTimer = nullptr;
    QTimer *m_sendGuardTimer = nullptr;
    QTimer *m_readTimer = nullptr;

    QLabel *m_titleLabel = nullptr;
    QButtonGroup *m_tabGroup = nullptr;
    QList<QPushButton *> m_tabs;
    QComboBox *m_intervalCombo = nullptr;
    QSpinBox *m_intervalSpin = nullptr;
    QPushButton *m_recordButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    QTableWidget *m_table = nullptr;
    ActionDelegate *m_delegate = nullptr;
    QWidget *m_bindPanel = nullptr;
    QHBoxLayout *m_bindButtonRow = nullptr;
    QSpinBox *m_keyChoice = nullptr;
    QLabel *m_slotLabel = nullptr;
    QWidget *m_bindKeyBox = nullptr;
    QHBoxLayout *m_bindKeyLayout = nullptr;
    QPushButton *m_bindButton = nullptr;
    QPushButton *m_clearAllButton = nullptr;
};
