<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr" sourcelanguage="en">
<context>
    <name>KXSetting</name>
    <message>
        <source>Error</source>
        <translation>Hata</translation>
    </message>
    <message>
        <source>create file error.!</source>
        <translation>Dosya oluşturulamadı.</translation>
    </message>
    <message>
        <source>Failed to copy %1 to
%2</source>
        <translation>%1 şuraya kopyalanamadı:
%2</translation>
    </message>
</context>
<context>
    <name>KXUserButton</name>
    <message>
        <source>Sign out</source>
        <translation>Oturumu kapat</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Oturum aç</translation>
    </message>
</context>
<context>
    <name>KXUserInfoAndDeviceInfoUpload</name>
    <message>
        <source>May %1 send crash reports and anonymous usage information (software starts and stops, connected device models) to help improve it?

You can change this later in the settings.</source>
        <translation>%1, geliştirilmesine yardımcı olmak için çökme raporları ve anonim kullanım bilgileri (yazılımın açılış ve kapanışları, bağlı cihaz modelleri) gönderebilir mi?

Bunu daha sonra ayarlardan değiştirebilirsiniz.</translation>
    </message>
</context>
<context>
    <name>MacroRecorder</name>
    <message>
        <source>Macro Recorder</source>
        <translation>Makro Kaydedici</translation>
    </message>
    <message>
        <source>Key %1</source>
        <translation>Tuş %1</translation>
    </message>
    <message>
        <source>Key:</source>
        <translation>Tuş:</translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>Aralık:</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>Gerçek</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Varsayılan</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>Kaydı başlat</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Temizle</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tuş</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Durum</translation>
    </message>
    <message>
        <source>Time(ms)</source>
        <translation>Süre (ms)</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>İşlem</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>Ata</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Tümünü temizle</translation>
    </message>
    <message>
        <source>Stop Insert %1</source>
        <translation>Eklemeyi durdur %1</translation>
    </message>
    <message>
        <source>Stop %1</source>
        <translation>Durdur %1</translation>
    </message>
    <message>
        <source>Press ↓</source>
        <translation>Basma ↓</translation>
    </message>
    <message>
        <source>Release ↑</source>
        <translation>Bırakma ↑</translation>
    </message>
    <message>
        <source>%1 →</source>
        <translation>%1 →</translation>
    </message>
    <message>
        <source>Unbound</source>
        <translation>Atanmamış</translation>
    </message>
    <message>
        <source>Unbind Key %1</source>
        <translation>%1 tuşunun atamasını kaldır</translation>
    </message>
    <message>
        <source>Rebind</source>
        <translation>Yeniden ata</translation>
    </message>
    <message>
        <source>Bind Conflict</source>
        <translation>Atama çakışması</translation>
    </message>
    <message>
        <source>Key %1 is already bound to %2.</source>
        <translation>%1 tuşu zaten %2 makrosuna atanmış.</translation>
    </message>
    <message>
        <source>Overwrite?</source>
        <translation>Üzerine yazılsın mı?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Hata</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation>Cihaz bağlı değil</translation>
    </message>
    <message>
        <source>Cannot Bind</source>
        <translation>Atanamıyor</translation>
    </message>
    <message>
        <source>No actions recorded. Please record actions before binding.</source>
        <translation>Kaydedilmiş işlem yok. Atamadan önce işlemleri kaydedin.</translation>
    </message>
    <message>
        <source>%1 is already bound to %2 keys.</source>
        <translation>%1 zaten %2 tuşa atanmış.</translation>
    </message>
    <message>
        <source>Failed to encode macro data</source>
        <translation>Makro verileri kodlanamadı</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Onay</translation>
    </message>
    <message>
        <source>Clear all macros on device?</source>
        <translation>Cihazdaki tüm makrolar temizlensin mi?</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Warning</source>
        <translation>Uyarı</translation>
    </message>
</context>
<context>
    <name>Trevix</name>
    <message>
        <source>Exit</source>
        <translation>Çıkış</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
</context>
<context>
    <name>douBaoAIFeaturePage</name>
    <message>
        <source>Doubao AI Painting</source>
        <translation>Doubao Yapay Zekâ Resim</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Hata</translation>
    </message>
    <message>
        <source>Image generation timed out. Please try again.</source>
        <translation>Görüntü oluşturma zaman aşımına uğradı. Lütfen tekrar deneyin.</translation>
    </message>
</context>
</TS>
