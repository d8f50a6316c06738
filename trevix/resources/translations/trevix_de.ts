<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>KXSetting</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>create file error.!</source>
        <translation>Die Datei konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Failed to copy %1 to
%2</source>
        <translation>%1 konnte nicht kopiert werden nach
%2</translation>
    </message>
</context>
<context>
    <name>KXUserButton</name>
    <message>
        <source>Sign out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Anmelden</translation>
    </message>
</context>
<context>
    <name>KXUserInfoAndDeviceInfoUpload</name>
    <message>
        <source>May %1 send crash reports and anonymous usage information (software starts and stops, connected device models) to help improve it?

You can change this later in the settings.</source>
        <translation>Darf %1 Absturzberichte und anonyme Nutzungsdaten (Programmstarts und -beendigungen, angeschlossene Gerätemodelle) senden, um das Programm zu verbessern?

Sie können dies später in den Einstellungen ändern.</translation>
    </message>
</context>
<context>
    <name>MacroRecorder</name>
    <message>
        <source>Macro Recorder</source>
        <translation>Makro-Rekorder</translation>
    </message>
    <message>
        <source>Key %1</source>
        <translation>Taste %1</translation>
    </message>
    <message>
        <source>Key:</source>
        <translation>Taste:</translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>Intervall:</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>Tatsächlich</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>Aufnahme starten</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Taste</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Time(ms)</source>
        <translation>Zeit (ms)</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Zuweisen</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Stop Insert %1</source>
        <translation>Einfügen beenden %1</translation>
    </message>
    <message>
        <source>Stop %1</source>
        <translation>Stopp %1</translation>
    </message>
    <message>
        <source>Press ↓</source>
        <translation>Drücken ↓</translation>
    </message>
    <message>
        <source>Release ↑</source>
        <translation>Loslassen ↑</translation>
    </message>
    <message>
        <source>%1 →</source>
        <translation>%1 →</translation>
    </message>
    <message>
        <source>Unbound</source>
        <translation>Nicht zugewiesen</translation>
    </message>
    <message>
        <source>Unbind Key %1</source>
        <translation>Zuweisung von Taste %1 aufheben</translation>
    </message>
    <message>
        <source>Rebind</source>
        <translation>Neu zuweisen</translation>
    </message>
    <message>
        <source>Bind Conflict</source>
        <translation>Zuweisungskonflikt</translation>
    </message>
    <message>
        <source>Key %1 is already bound to %2.</source>
        <translation>Taste %1 ist bereits %2 zugewiesen.</translation>
    </message>
    <message>
        <source>Overwrite?</source>
        <translation>Überschreiben?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation>Gerät nicht verbunden</translation>
    </message>
    <message>
        <source>Cannot Bind</source>
        <translation>Zuweisen nicht möglich</translation>
    </message>
    <message>
        <source>No actions recorded. Please record actions before binding.</source>
        <translation>Keine Aktionen aufgezeichnet. Bitte zeichnen Sie vor dem Zuweisen Aktionen auf.</translation>
    </message>
    <message>
        <source>%1 is already bound to %2 keys.</source>
        <translation>%1 ist bereits %2 Tasten zugewiesen.</translation>
    </message>
    <message>
        <source>Failed to encode macro data</source>
        <translation>Die Makrodaten konnten nicht codiert werden</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Clear all macros on device?</source>
        <translation>Alle Makros auf dem Gerät löschen?</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
</context>
<context>
    <name>Trevix</name>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>douBaoAIFeaturePage</name>
    <message>
        <source>Doubao AI Painting</source>
        <translation>Doubao KI-Malerei</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Image generation timed out. Please try again.</source>
        <translation>Die Bilderzeugung hat zu lange gedauert. Bitte versuchen Sie es erneut.</translation>
    </message>
</context>
</TS>
