<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>KXSetting</name>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>create file error.!</source>
        <translation>ファイルを作成できませんでした。</translation>
    </message>
    <message>
        <source>Failed to copy %1 to
%2</source>
        <translation>%1 を次の場所にコピーできませんでした:
%2</translation>
    </message>
</context>
<context>
    <name>KXUserButton</name>
    <message>
        <source>Sign out</source>
        <translation>サインアウト</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>サインイン</translation>
    </message>
</context>
<context>
    <name>KXUserInfoAndDeviceInfoUpload</name>
    <message>
        <source>May %1 send crash reports and anonymous usage information (software starts and stops, connected device models) to help improve it?

You can change this later in the settings.</source>
        <translation>%1 の改善のため、クラッシュレポートと匿名の使用状況（ソフトウェアの起動と終了、接続されたデバイスのモデル）を送信してもよろしいですか？

この設定は後から設定画面で変更できます。</translation>
    </message>
</context>
<context>
    <name>MacroRecorder</name>
    <message>
        <source>Macro Recorder</source>
        <translation>マクロレコーダー</translation>
    </message>
    <message>
        <source>Key %1</source>
        <translation>キー %1</translation>
    </message>
    <message>
        <source>Key:</source>
        <translation>キー：</translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>間隔：</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>実際</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>既定</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>記録開始</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>キー</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>Time(ms)</source>
        <translation>時間 (ms)</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>割り当て</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>すべてクリア</translation>
    </message>
    <message>
        <source>Stop Insert %1</source>
        <translation>挿入停止 %1</translation>
    </message>
    <message>
        <source>Stop %1</source>
        <translation>停止 %1</translation>
    </message>
    <message>
        <source>Press ↓</source>
        <translation>押す ↓</translation>
    </message>
    <message>
        <source>Release ↑</source>
        <translation>離す ↑</translation>
    </message>
    <message>
        <source>%1 →</source>
        <translation>%1 →</translation>
    </message>
    <message>
        <source>Unbound</source>
        <translation>未割り当て</translation>
    </message>
    <message>
        <source>Unbind Key %1</source>
        <translation>キー %1 の割り当てを解除</translation>
    </message>
    <message>
        <source>Rebind</source>
        <translation>再割り当て</translation>
    </message>
    <message>
        <source>Bind Conflict</source>
        <translation>割り当ての競合</translation>
    </message>
    <message>
        <source>Key %1 is already bound to %2.</source>
        <translation>キー %1 はすでに %2 に割り当てられています。</translation>
    </message>
    <message>
        <source>Overwrite?</source>
        <translation>上書きしますか？</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation>デバイスが接続されていません</translation>
    </message>
    <message>
        <source>Cannot Bind</source>
        <translation>割り当てできません</translation>
    </message>
    <message>
        <source>No actions recorded. Please record actions before binding.</source>
        <translation>記録された操作がありません。割り当てる前に操作を記録してください。</translation>
    </message>
    <message>
        <source>%1 is already bound to %2 keys.</source>
        <translation>%1 はすでに %2 個のキーに割り当てられています。</translation>
    </message>
    <message>
        <source>Failed to encode macro data</source>
        <translation>マクロデータをエンコードできませんでした</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Clear all macros on device?</source>
        <translation>デバイスのマクロをすべて消去しますか？</translation>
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
        <translation>終了</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>douBaoAIFeaturePage</name>
    <message>
        <source>Doubao AI Painting</source>
        <translation>Doubao AI ペイント</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Image generation timed out. Please try again.</source>
        <translation>画像の生成がタイムアウトしました。もう一度お試しください。</translation>
    </message>
</context>
</TS>
