<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>KXSetting</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>create file error.!</source>
        <translation>No se pudo crear el archivo.</translation>
    </message>
    <message>
        <source>Failed to copy %1 to
%2</source>
        <translation>No se pudo copiar %1 a
%2</translation>
    </message>
</context>
<context>
    <name>KXUserButton</name>
    <message>
        <source>Sign out</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Iniciar sesión</translation>
    </message>
</context>
<context>
    <name>KXUserInfoAndDeviceInfoUpload</name>
    <message>
        <source>May %1 send crash reports and anonymous usage information (software starts and stops, connected device models) to help improve it?

You can change this later in the settings.</source>
        <translation>¿Permite que %1 envíe informes de errores e información de uso anónima (inicios y cierres del programa, modelos de dispositivos conectados) para ayudar a mejorarlo?

Puede cambiarlo más adelante en la configuración.</translation>
    </message>
</context>
<context>
    <name>MacroRecorder</name>
    <message>
        <source>Macro Recorder</source>
        <translation>Grabadora de macros</translation>
    </message>
    <message>
        <source>Key %1</source>
        <translation>Tecla %1</translation>
    </message>
    <message>
        <source>Key:</source>
        <translation>Tecla:</translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>Intervalo:</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>Real</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>Iniciar grabación</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tecla</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Time(ms)</source>
        <translation>Tiempo (ms)</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Acción</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Asignar</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Borrar todo</translation>
    </message>
    <message>
        <source>Stop Insert %1</source>
        <translation>Detener inserción %1</translation>
    </message>
    <message>
        <source>Stop %1</source>
        <translation>Detener %1</translation>
    </message>
    <message>
        <source>Press ↓</source>
        <translation>Pulsar ↓</translation>
    </message>
    <message>
        <source>Release ↑</source>
        <translation>Soltar ↑</translation>
    </message>
    <message>
        <source>%1 →</source>
        <translation>%1 →</translation>
    </message>
    <message>
        <source>Unbound</source>
        <translation>Sin asignar</translation>
    </message>
    <message>
        <source>Unbind Key %1</source>
        <translation>Quitar la asignación de la tecla %1</translation>
    </message>
    <message>
        <source>Rebind</source>
        <translation>Reasignar</translation>
    </message>
    <message>
        <source>Bind Conflict</source>
        <translation>Conflicto de asignación</translation>
    </message>
    <message>
        <source>Key %1 is already bound to %2.</source>
        <translation>La tecla %1 ya está asignada a %2.</translation>
    </message>
    <message>
        <source>Overwrite?</source>
        <translation>¿Sobrescribir?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation>Dispositivo no conectado</translation>
    </message>
    <message>
        <source>Cannot Bind</source>
        <translation>No se puede asignar</translation>
    </message>
    <message>
        <source>No actions recorded. Please record actions before binding.</source>
        <translation>No hay acciones grabadas. Grabe acciones antes de asignar.</translation>
    </message>
    <message>
        <source>%1 is already bound to %2 keys.</source>
        <translation>%1 ya está asignado a %2 teclas.</translation>
    </message>
    <message>
        <source>Failed to encode macro data</source>
        <translation>No se pudieron codificar los datos de la macro</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>Clear all macros on device?</source>
        <translation>¿Borrar todas las macros del dispositivo?</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
</context>
<context>
    <name>Trevix</name>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>douBaoAIFeaturePage</name>
    <message>
        <source>Doubao AI Painting</source>
        <translation>Pintura con IA de Doubao</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Image generation timed out. Please try again.</source>
        <translation>Se agotó el tiempo de generación de la imagen. Inténtelo de nuevo.</translation>
    </message>
</context>
</TS>
