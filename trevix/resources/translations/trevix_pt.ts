<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt" sourcelanguage="en">
<context>
    <name>KXSetting</name>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>create file error.!</source>
        <translation>Não foi possível criar o arquivo.</translation>
    </message>
    <message>
        <source>Failed to copy %1 to
%2</source>
        <translation>Não foi possível copiar %1 para
%2</translation>
    </message>
</context>
<context>
    <name>KXUserButton</name>
    <message>
        <source>Sign out</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Entrar</translation>
    </message>
</context>
<context>
    <name>KXUserInfoAndDeviceInfoUpload</name>
    <message>
        <source>May %1 send crash reports and anonymous usage information (software starts and stops, connected device models) to help improve it?

You can change this later in the settings.</source>
        <translation>Permitir que o %1 envie relatórios de falhas e informações de uso anônimas (inícios e encerramentos do programa, modelos de dispositivos conectados) para ajudar a melhorá-lo?

Você pode alterar isso depois nas configurações.</translation>
    </message>
</context>
<context>
    <name>MacroRecorder</name>
    <message>
        <source>Macro Recorder</source>
        <translation>Gravador de macros</translation>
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
        <translation>Padrão</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>Iniciar gravação</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Limpar</translation>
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
        <translation>Tempo (ms)</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Ação</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Atribuir</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Limpar tudo</translation>
    </message>
    <message>
        <source>Stop Insert %1</source>
        <translation>Parar inserção %1</translation>
    </message>
    <message>
        <source>Stop %1</source>
        <translation>Parar %1</translation>
    </message>
    <message>
        <source>Press ↓</source>
        <translation>Pressionar ↓</translation>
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
        <translation>Não atribuído</translation>
    </message>
    <message>
        <source>Unbind Key %1</source>
        <translation>Remover atribuição da tecla %1</translation>
    </message>
    <message>
        <source>Rebind</source>
        <translation>Reatribuir</translation>
    </message>
    <message>
        <source>Bind Conflict</source>
        <translation>Conflito de atribuição</translation>
    </message>
    <message>
        <source>Key %1 is already bound to %2.</source>
        <translation>A tecla %1 já está atribuída a %2.</translation>
    </message>
    <message>
        <source>Overwrite?</source>
        <translation>Substituir?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation>Dispositivo não conectado</translation>
    </message>
    <message>
        <source>Cannot Bind</source>
        <translation>Não é possível atribuir</translation>
    </message>
    <message>
        <source>No actions recorded. Please record actions before binding.</source>
        <translation>Nenhuma ação gravada. Grave ações antes de atribuir.</translation>
    </message>
    <message>
        <source>%1 is already bound to %2 keys.</source>
        <translation>%1 já está atribuído a %2 teclas.</translation>
    </message>
    <message>
        <source>Failed to encode macro data</source>
        <translation>Não foi possível codificar os dados da macro</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>Clear all macros on device?</source>
        <translation>Limpar todas as macros do dispositivo?</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
</context>
<context>
    <name>Trevix</name>
    <message>
        <source>Exit</source>
        <translation>Sair</translation>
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
        <translation>Pintura com IA do Doubao</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Image generation timed out. Please try again.</source>
        <translation>A geração da imagem excedeu o tempo limite. Tente novamente.</translation>
    </message>
</context>
</TS>
