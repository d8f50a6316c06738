<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>KXSetting</name>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>create file error.!</source>
        <translation>Impossibile creare il file.</translation>
    </message>
    <message>
        <source>Failed to copy %1 to
%2</source>
        <translation>Impossibile copiare %1 in
%2</translation>
    </message>
</context>
<context>
    <name>KXUserButton</name>
    <message>
        <source>Sign out</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Accedi</translation>
    </message>
</context>
<context>
    <name>KXUserInfoAndDeviceInfoUpload</name>
    <message>
        <source>May %1 send crash reports and anonymous usage information (software starts and stops, connected device models) to help improve it?

You can change this later in the settings.</source>
        <translation>Consenti a %1 di inviare segnalazioni di arresto anomalo e informazioni anonime sull'utilizzo (avvii e chiusure del programma, modelli dei dispositivi collegati) per contribuire a migliorarlo?

Puoi modificare questa scelta in seguito nelle impostazioni.</translation>
    </message>
</context>
<context>
    <name>MacroRecorder</name>
    <message>
        <source>Macro Recorder</source>
        <translation>Registratore di macro</translation>
    </message>
    <message>
        <source>Key %1</source>
        <translation>Tasto %1</translation>
    </message>
    <message>
        <source>Key:</source>
        <translation>Tasto:</translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>Intervallo:</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>Reale</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>Avvia registrazione</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Cancella</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tasto</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>Time(ms)</source>
        <translation>Tempo (ms)</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Azione</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Assegna</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Cancella tutto</translation>
    </message>
    <message>
        <source>Stop Insert %1</source>
        <translation>Interrompi inserimento %1</translation>
    </message>
    <message>
        <source>Stop %1</source>
        <translation>Ferma %1</translation>
    </message>
    <message>
        <source>Press ↓</source>
        <translation>Pressione ↓</translation>
    </message>
    <message>
        <source>Release ↑</source>
        <translation>Rilascio ↑</translation>
    </message>
    <message>
        <source>%1 →</source>
        <translation>%1 →</translation>
    </message>
    <message>
        <source>Unbound</source>
        <translation>Non assegnato</translation>
    </message>
    <message>
        <source>Unbind Key %1</source>
        <translation>Rimuovi assegnazione del tasto %1</translation>
    </message>
    <message>
        <source>Rebind</source>
        <translation>Riassegna</translation>
    </message>
    <message>
        <source>Bind Conflict</source>
        <translation>Conflitto di assegnazione</translation>
    </message>
    <message>
        <source>Key %1 is already bound to %2.</source>
        <translation>Il tasto %1 è già assegnato a %2.</translation>
    </message>
    <message>
        <source>Overwrite?</source>
        <translation>Sovrascrivere?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation>Dispositivo non connesso</translation>
    </message>
    <message>
        <source>Cannot Bind</source>
        <translation>Impossibile assegnare</translation>
    </message>
    <message>
        <source>No actions recorded. Please record actions before binding.</source>
        <translation>Nessuna azione registrata. Registra delle azioni prima di assegnare.</translation>
    </message>
    <message>
        <source>%1 is already bound to %2 keys.</source>
        <translation>%1 è già assegnato a %2 tasti.</translation>
    </message>
    <message>
        <source>Failed to encode macro data</source>
        <translation>Impossibile codificare i dati della macro</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Conferma</translation>
    </message>
    <message>
        <source>Clear all macros on device?</source>
        <translation>Cancellare tutte le macro del dispositivo?</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
</context>
<context>
    <name>Trevix</name>
    <message>
        <source>Exit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>douBaoAIFeaturePage</name>
    <message>
        <source>Doubao AI Painting</source>
        <translation>Pittura IA Doubao</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>Image generation timed out. Please try again.</source>
        <translation>La generazione dell'immagine ha superato il tempo massimo. Riprova.</translation>
    </message>
</context>
</TS>
