<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_HK" sourcelanguage="en">
<context>
    <name>KXSetting</name>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>create file error.!</source>
        <translation>建立檔案失敗。</translation>
    </message>
    <message>
        <source>Failed to copy %1 to
%2</source>
        <translation>無法將 %1 複製到
%2</translation>
    </message>
</context>
<context>
    <name>KXUserButton</name>
    <message>
        <source>Sign out</source>
        <translation>登出</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>登入</translation>
    </message>
</context>
<context>
    <name>KXUserInfoAndDeviceInfoUpload</name>
    <message>
        <source>May %1 send crash reports and anonymous usage information (software starts and stops, connected device models) to help improve it?

You can change this later in the settings.</source>
        <translation>是否允許 %1 傳送當機報告和匿名使用資訊（軟件的啟動與結束、已連接的裝置型號）以協助改進軟件？

您之後可以在設定中更改此選項。</translation>
    </message>
</context>
<context>
    <name>MacroRecorder</name>
    <message>
        <source>Macro Recorder</source>
        <translation>宏錄製器</translation>
    </message>
    <message>
        <source>Key %1</source>
        <translation>按鍵 %1</translation>
    </message>
    <message>
        <source>Key:</source>
        <translation>按鍵：</translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>間隔：</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>實際</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>開始錄製</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>按鍵</translation>
    </message>
    <message>
        <source>State</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>Time(ms)</source>
        <translation>時間(ms)</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>綁定</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Stop Insert %1</source>
        <translation>停止插入 %1</translation>
    </message>
    <message>
        <source>Stop %1</source>
        <translation>停止 %1</translation>
    </message>
    <message>
        <source>Press ↓</source>
        <translation>按下 ↓</translation>
    </message>
    <message>
        <source>Release ↑</source>
        <translation>鬆開 ↑</translation>
    </message>
    <message>
        <source>%1 →</source>
        <translation>%1 →</translation>
    </message>
    <message>
        <source>Unbound</source>
        <translation>未綁定</translation>
    </message>
    <message>
        <source>Unbind Key %1</source>
        <translation>解除綁定按鍵 %1</translation>
    </message>
    <message>
        <source>Rebind</source>
        <translation>重新綁定</translation>
    </message>
    <message>
        <source>Bind Conflict</source>
        <translation>綁定衝突</translation>
    </message>
    <message>
        <source>Key %1 is already bound to %2.</source>
        <translation>按鍵 %1 已綁定到 %2。</translation>
    </message>
    <message>
        <source>Overwrite?</source>
        <translation>是否覆蓋？</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation>裝置未連接</translation>
    </message>
    <message>
        <source>Cannot Bind</source>
        <translation>無法綁定</translation>
    </message>
    <message>
        <source>No actions recorded. Please record actions before binding.</source>
        <translation>未錄製任何操作。請先錄製操作再綁定。</translation>
    </message>
    <message>
        <source>%1 is already bound to %2 keys.</source>
        <translation>%1 已綁定到 %2 個按鍵。</translation>
    </message>
    <message>
        <source>Failed to encode macro data</source>
        <translation>宏數據編碼失敗</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Clear all macros on device?</source>
        <translation>清除裝置上的所有宏？</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>Trevix</name>
    <message>
        <source>Exit</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>douBaoAIFeaturePage</name>
    <message>
        <source>Doubao AI Painting</source>
        <translation>豆包智能繪圖</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Image generation timed out. Please try again.</source>
        <translation>圖像生成逾時，請重試。</translation>
    </message>
</context>
</TS>
