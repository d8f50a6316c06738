<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>KXSetting</name>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>create file error.!</source>
        <translation>Не удалось создать файл.</translation>
    </message>
    <message>
        <source>Failed to copy %1 to
%2</source>
        <translation>Не удалось скопировать %1 в
%2</translation>
    </message>
</context>
<context>
    <name>KXUserButton</name>
    <message>
        <source>Sign out</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Войти</translation>
    </message>
</context>
<context>
    <name>KXUserInfoAndDeviceInfoUpload</name>
    <message>
        <source>May %1 send crash reports and anonymous usage information (software starts and stops, connected device models) to help improve it?

You can change this later in the settings.</source>
        <translation>Разрешить %1 отправлять отчёты о сбоях и анонимные сведения об использовании (запуски и завершения программы, модели подключённых устройств), чтобы помочь её улучшить?

Это можно изменить позже в настройках.</translation>
    </message>
</context>
<context>
    <name>MacroRecorder</name>
    <message>
        <source>Macro Recorder</source>
        <translation>Запись макросов</translation>
    </message>
    <message>
        <source>Key %1</source>
        <translation>Клавиша %1</translation>
    </message>
    <message>
        <source>Key:</source>
        <translation>Клавиша:</translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>Интервал:</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>Фактический</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>Начать запись</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Клавиша</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Time(ms)</source>
        <translation>Время (мс)</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Действие</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Назначить</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Очистить всё</translation>
    </message>
    <message>
        <source>Stop Insert %1</source>
        <translation>Остановить вставку %1</translation>
    </message>
    <message>
        <source>Stop %1</source>
        <translation>Стоп %1</translation>
    </message>
    <message>
        <source>Press ↓</source>
        <translation>Нажатие ↓</translation>
    </message>
    <message>
        <source>Release ↑</source>
        <translation>Отпускание ↑</translation>
    </message>
    <message>
        <source>%1 →</source>
        <translation>%1 →</translation>
    </message>
    <message>
        <source>Unbound</source>
        <translation>Не назначено</translation>
    </message>
    <message>
        <source>Unbind Key %1</source>
        <translation>Отменить назначение клавиши %1</translation>
    </message>
    <message>
        <source>Rebind</source>
        <translation>Переназначить</translation>
    </message>
    <message>
        <source>Bind Conflict</source>
        <translation>Конфликт назначения</translation>
    </message>
    <message>
        <source>Key %1 is already bound to %2.</source>
        <translation>Клавиша %1 уже назначена на %2.</translation>
    </message>
    <message>
        <source>Overwrite?</source>
        <translation>Перезаписать?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation>Устройство не подключено</translation>
    </message>
    <message>
        <source>Cannot Bind</source>
        <translation>Невозможно назначить</translation>
    </message>
    <message>
        <source>No actions recorded. Please record actions before binding.</source>
        <translation>Действия не записаны. Запишите действия перед назначением.</translation>
    </message>
    <message>
        <source>%1 is already bound to %2 keys.</source>
        <translation>%1 уже назначен на наибольшее число клавиш (%2).</translation>
    </message>
    <message>
        <source>Failed to encode macro data</source>
        <translation>Не удалось закодировать данные макроса</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Подтверждение</translation>
    </message>
    <message>
        <source>Clear all macros on device?</source>
        <translation>Удалить все макросы на устройстве?</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
</context>
<context>
    <name>Trevix</name>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>douBaoAIFeaturePage</name>
    <message>
        <source>Doubao AI Painting</source>
        <translation>ИИ-рисование Doubao</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Image generation timed out. Please try again.</source>
        <translation>Истекло время ожидания создания изображения. Повторите попытку.</translation>
    </message>
</context>
</TS>
