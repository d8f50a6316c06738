<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
<context>
    <name>KXSetting</name>
    <message>
        <source>Error</source>
        <translation>Błąd</translation>
    </message>
    <message>
        <source>create file error.!</source>
        <translation>Nie udało się utworzyć pliku.</translation>
    </message>
    <message>
        <source>Failed to copy %1 to
%2</source>
        <translation>Nie udało się skopiować %1 do
%2</translation>
    </message>
</context>
<context>
    <name>KXUserButton</name>
    <message>
        <source>Sign out</source>
        <translation>Wyloguj się</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Zaloguj się</translation>
    </message>
</context>
<context>
    <name>KXUserInfoAndDeviceInfoUpload</name>
    <message>
        <source>May %1 send crash reports and anonymous usage information (software starts and stops, connected device models) to help improve it?

You can change this later in the settings.</source>
        <translation>Czy %1 może wysyłać raporty o awariach i anonimowe informacje o użytkowaniu (uruchomienia i zamknięcia programu, modele podłączonych urządzeń), aby pomóc w jego ulepszaniu?

Możesz to później zmienić w ustawieniach.</translation>
    </message>
</context>
<context>
    <name>MacroRecorder</name>
    <message>
        <source>Macro Recorder</source>
        <translation>Rejestrator makr</translation>
    </message>
    <message>
        <source>Key %1</source>
        <translation>Klawisz %1</translation>
    </message>
    <message>
        <source>Key:</source>
        <translation>Klawisz:</translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>Odstęp:</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>Rzeczywisty</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Domyślny</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>Rozpocznij nagrywanie</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Wyczyść</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Klawisz</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Stan</translation>
    </message>
    <message>
        <source>Time(ms)</source>
        <translation>Czas (ms)</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Akcja</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Przypisz</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Wyczyść wszystko</translation>
    </message>
    <message>
        <source>Stop Insert %1</source>
        <translation>Zatrzymaj wstawianie %1</translation>
    </message>
    <message>
        <source>Stop %1</source>
        <translation>Zatrzymaj %1</translation>
    </message>
    <message>
        <source>Press ↓</source>
        <translation>Naciśnięcie ↓</translation>
    </message>
    <message>
        <source>Release ↑</source>
        <translation>Zwolnienie ↑</translation>
    </message>
    <message>
        <source>%1 →</source>
        <translation>%1 →</translation>
    </message>
    <message>
        <source>Unbound</source>
        <translation>Nieprzypisany</translation>
    </message>
    <message>
        <source>Unbind Key %1</source>
        <translation>Usuń przypisanie klawisza %1</translation>
    </message>
    <message>
        <source>Rebind</source>
        <translation>Przypisz ponownie</translation>
    </message>
    <message>
        <source>Bind Conflict</source>
        <translation>Konflikt przypisania</translation>
    </message>
    <message>
        <source>Key %1 is already bound to %2.</source>
        <translation>Klawisz %1 jest już przypisany do %2.</translation>
    </message>
    <message>
        <source>Overwrite?</source>
        <translation>Zastąpić?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Błąd</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation>Urządzenie nie jest podłączone</translation>
    </message>
    <message>
        <source>Cannot Bind</source>
        <translation>Nie można przypisać</translation>
    </message>
    <message>
        <source>No actions recorded. Please record actions before binding.</source>
        <translation>Nie nagrano żadnych akcji. Nagraj akcje przed przypisaniem.</translation>
    </message>
    <message>
        <source>%1 is already bound to %2 keys.</source>
        <translation>%1 ma już przypisaną największą liczbę klawiszy (%2).</translation>
    </message>
    <message>
        <source>Failed to encode macro data</source>
        <translation>Nie udało się zakodować danych makra</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Potwierdź</translation>
    </message>
    <message>
        <source>Clear all macros on device?</source>
        <translation>Wyczyścić wszystkie makra na urządzeniu?</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Warning</source>
        <translation>Ostrzeżenie</translation>
    </message>
</context>
<context>
    <name>Trevix</name>
    <message>
        <source>Exit</source>
        <translation>Zakończ</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
</context>
<context>
    <name>douBaoAIFeaturePage</name>
    <message>
        <source>Doubao AI Painting</source>
        <translation>Malowanie AI Doubao</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Błąd</translation>
    </message>
    <message>
        <source>Image generation timed out. Please try again.</source>
        <translation>Upłynął limit czasu generowania obrazu. Spróbuj ponownie.</translation>
    </message>
</context>
</TS>
