<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>KXSetting</name>
    <message>
        <source>Error</source>
        <translation>خطأ</translation>
    </message>
    <message>
        <source>create file error.!</source>
        <translation>تعذّر إنشاء الملف.</translation>
    </message>
    <message>
        <source>Failed to copy %1 to
%2</source>
        <translation>تعذّر نسخ %1 إلى
%2</translation>
    </message>
</context>
<context>
    <name>KXUserButton</name>
    <message>
        <source>Sign out</source>
        <translation>تسجيل الخروج</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>تسجيل الدخول</translation>
    </message>
</context>
<context>
    <name>KXUserInfoAndDeviceInfoUpload</name>
    <message>
        <source>May %1 send crash reports and anonymous usage information (software starts and stops, connected device models) to help improve it?

You can change this later in the settings.</source>
        <translation>هل تسمح لـ %1 بإرسال تقارير الأعطال ومعلومات استخدام مجهولة الهوية (مرات تشغيل البرنامج وإيقافه، وطرازات الأجهزة المتصلة) للمساعدة في تحسينه؟

يمكنك تغيير ذلك لاحقًا من الإعدادات.</translation>
    </message>
</context>
<context>
    <name>MacroRecorder</name>
    <message>
        <source>Macro Recorder</source>
        <translation>مسجّل الماكرو</translation>
    </message>
    <message>
        <source>Key %1</source>
        <translation>المفتاح %1</translation>
    </message>
    <message>
        <source>Key:</source>
        <translation>المفتاح:</translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>الفاصل الزمني:</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>فعلي</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>افتراضي</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>بدء التسجيل</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>مسح</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>المفتاح</translation>
    </message>
    <message>
        <source>State</source>
        <translation>الحالة</translation>
    </message>
    <message>
        <source>Time(ms)</source>
        <translation>الوقت (م.ث)</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>إجراء</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>ربط</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>مسح الكل</translation>
    </message>
    <message>
        <source>Stop Insert %1</source>
        <translation>إيقاف الإدراج %1</translation>
    </message>
    <message>
        <source>Stop %1</source>
        <translation>إيقاف %1</translation>
    </message>
    <message>
        <source>Press ↓</source>
        <translation>ضغط ↓</translation>
    </message>
    <message>
        <source>Release ↑</source>
        <translation>تحرير ↑</translation>
    </message>
    <message>
        <source>%1 →</source>
        <translation>%1 ←</translation>
    </message>
    <message>
        <source>Unbound</source>
        <translation>غير مربوط</translation>
    </message>
    <message>
        <source>Unbind Key %1</source>
        <translation>إلغاء ربط المفتاح %1</translation>
    </message>
    <message>
        <source>Rebind</source>
        <translation>إعادة الربط</translation>
    </message>
    <message>
        <source>Bind Conflict</source>
        <translation>تعارض في الربط</translation>
    </message>
    <message>
        <source>Key %1 is already bound to %2.</source>
        <translation>المفتاح %1 مربوط بالفعل بـ %2.</translation>
    </message>
    <message>
        <source>Overwrite?</source>
        <translation>هل تريد الاستبدال؟</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطأ</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation>الجهاز غير متصل</translation>
    </message>
    <message>
        <source>Cannot Bind</source>
        <translation>تعذّر الربط</translation>
    </message>
    <message>
        <source>No actions recorded. Please record actions before binding.</source>
        <translation>لم يُسجَّل أي إجراء. يُرجى تسجيل الإجراءات قبل الربط.</translation>
    </message>
    <message>
        <source>%1 is already bound to %2 keys.</source>
        <translation>%1 مربوط بالفعل بالحد الأقصى من المفاتيح (%2).</translation>
    </message>
    <message>
        <source>Failed to encode macro data</source>
        <translation>تعذّر ترميز بيانات الماكرو</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
    <message>
        <source>Clear all macros on device?</source>
        <translation>هل تريد مسح جميع وحدات الماكرو على الجهاز؟</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Warning</source>
        <translation>تحذير</translation>
    </message>
</context>
<context>
    <name>Trevix</name>
    <message>
        <source>Exit</source>
        <translation>خروج</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>douBaoAIFeaturePage</name>
    <message>
        <source>Doubao AI Painting</source>
        <translation>رسم Doubao بالذكاء الاصطناعي</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطأ</translation>
    </message>
    <message>
        <source>Image generation timed out. Please try again.</source>
        <translation>انتهت مهلة إنشاء الصورة. يُرجى المحاولة مرة أخرى.</translation>
    </message>
</context>
</TS>
