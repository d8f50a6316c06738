<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>KXSetting</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>create file error.!</source>
        <translation>创建文件失败。</translation>
    </message>
    <message>
        <source>Failed to copy %1 to
%2</source>
        <translation>无法将 %1 复制到
%2</translation>
    </message>
</context>
<context>
    <name>KXUserButton</name>
    <message>
        <source>Sign out</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>登录</translation>
    </message>
</context>
<context>
    <name>KXUserInfoAndDeviceInfoUpload</name>
    <message>
        <source>May %1 send crash reports and anonymous usage information (software starts and stops, connected device models) to help improve it?

You can change this later in the settings.</source>
        <translation>是否允许 %1 发送崩溃报告和匿名使用信息（软件的启动与退出、已连接的设备型号）以帮助改进软件？

您以后可以在设置中更改此选项。</translation>
    </message>
</context>
<context>
    <name>MacroRecorder</name>
    <message>
        <source>Macro Recorder</source>
        <translation>宏录制器</translation>
    </message>
    <message>
        <source>Key %1</source>
        <translation>按键 %1</translation>
    </message>
    <message>
        <source>Key:</source>
        <translation>按键：</translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>间隔：</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>实际</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>开始录制</translation>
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
        <translation>按键</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Time(ms)</source>
        <translation>时间(ms)</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>绑定</translation>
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
        <translation>松开 ↑</translation>
    </message>
    <message>
        <source>%1 →</source>
        <translation>%1 →</translation>
    </message>
    <message>
        <source>Unbound</source>
        <translation>未绑定</translation>
    </message>
    <message>
        <source>Unbind Key %1</source>
        <translation>解除绑定按键 %1</translation>
    </message>
    <message>
        <source>Rebind</source>
        <translation>重新绑定</translation>
    </message>
    <message>
        <source>Bind Conflict</source>
        <translation>绑定冲突</translation>
    </message>
    <message>
        <source>Key %1 is already bound to %2.</source>
        <translation>按键 %1 已绑定到 %2。</translation>
    </message>
    <message>
        <source>Overwrite?</source>
        <translation>是否覆盖？</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation>设备未连接</translation>
    </message>
    <message>
        <source>Cannot Bind</source>
        <translation>无法绑定</translation>
    </message>
    <message>
        <source>No actions recorded. Please record actions before binding.</source>
        <translation>未录制任何操作。请先录制操作再绑定。</translation>
    </message>
    <message>
        <source>%1 is already bound to %2 keys.</source>
        <translation>%1 已绑定到 %2 个按键。</translation>
    </message>
    <message>
        <source>Failed to encode macro data</source>
        <translation>宏数据编码失败</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Clear all macros on device?</source>
        <translation>清除设备上的所有宏？</translation>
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
        <translation>退出</translation>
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
        <translation>豆包智能绘图</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Image generation timed out. Please try again.</source>
        <translation>图像生成超时，请重试。</translation>
    </message>
</context>
</TS>
