<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>KXSetting</name>
    <message>
        <source>Error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>create file error.!</source>
        <translation>파일을 만들지 못했습니다.</translation>
    </message>
    <message>
        <source>Failed to copy %1 to
%2</source>
        <translation>%1을(를) 다음 위치로 복사하지 못했습니다:
%2</translation>
    </message>
</context>
<context>
    <name>KXUserButton</name>
    <message>
        <source>Sign out</source>
        <translation>로그아웃</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>로그인</translation>
    </message>
</context>
<context>
    <name>KXUserInfoAndDeviceInfoUpload</name>
    <message>
        <source>May %1 send crash reports and anonymous usage information (software starts and stops, connected device models) to help improve it?

You can change this later in the settings.</source>
        <translation>%1 개선을 위해 충돌 보고서와 익명 사용 정보(소프트웨어 시작 및 종료, 연결된 장치 모델)를 보내도 될까요?

나중에 설정에서 변경할 수 있습니다.</translation>
    </message>
</context>
<context>
    <name>MacroRecorder</name>
    <message>
        <source>Macro Recorder</source>
        <translation>매크로 레코더</translation>
    </message>
    <message>
        <source>Key %1</source>
        <translation>키 %1</translation>
    </message>
    <message>
        <source>Key:</source>
        <translation>키:</translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>간격:</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>실제</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>기본값</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>기록 시작</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>지우기</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>키</translation>
    </message>
    <message>
        <source>State</source>
        <translation>상태</translation>
    </message>
    <message>
        <source>Time(ms)</source>
        <translation>시간(ms)</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>작업</translation>
    </message>
    <message>
        <source>Bind</source>
        <translation>할당</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>모두 지우기</translation>
    </message>
    <message>
        <source>Stop Insert %1</source>
        <translation>삽입 중지 %1</translation>
    </message>
    <message>
        <source>Stop %1</source>
        <translation>중지 %1</translation>
    </message>
    <message>
        <source>Press ↓</source>
        <translation>누름 ↓</translation>
    </message>
    <message>
        <source>Release ↑</source>
        <translation>뗌 ↑</translation>
    </message>
    <message>
        <source>%1 →</source>
        <translation>%1 →</translation>
    </message>
    <message>
        <source>Unbound</source>
        <translation>할당 안 됨</translation>
    </message>
    <message>
        <source>Unbind Key %1</source>
        <translation>키 %1 할당 해제</translation>
    </message>
    <message>
        <source>Rebind</source>
        <translation>다시 할당</translation>
    </message>
    <message>
        <source>Bind Conflict</source>
        <translation>할당 충돌</translation>
    </message>
    <message>
        <source>Key %1 is already bound to %2.</source>
        <translation>키 %1은(는) 이미 %2에 할당되어 있습니다.</translation>
    </message>
    <message>
        <source>Overwrite?</source>
        <translation>덮어쓰시겠습니까?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>Device not connected</source>
        <translation>장치가 연결되어 있지 않습니다</translation>
    </message>
    <message>
        <source>Cannot Bind</source>
        <translation>할당할 수 없음</translation>
    </message>
    <message>
        <source>No actions recorded. Please record actions before binding.</source>
        <translation>기록된 작업이 없습니다. 할당하기 전에 작업을 기록하세요.</translation>
    </message>
    <message>
        <source>%1 is already bound to %2 keys.</source>
        <translation>%1은(는) 이미 키 %2개에 할당되어 있습니다.</translation>
    </message>
    <message>
        <source>Failed to encode macro data</source>
        <translation>매크로 데이터를 인코딩하지 못했습니다</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Clear all macros on device?</source>
        <translation>장치의 모든 매크로를 지우시겠습니까?</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Warning</source>
        <translation>경고</translation>
    </message>
</context>
<context>
    <name>Trevix</name>
    <message>
        <source>Exit</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>douBaoAIFeaturePage</name>
    <message>
        <source>Doubao AI Painting</source>
        <translation>Doubao AI 그림</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>Image generation timed out. Please try again.</source>
        <translation>이미지 생성 시간이 초과되었습니다. 다시 시도하세요.</translation>
    </message>
</context>
</TS>
