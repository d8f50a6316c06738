#include "kxlibrary/protocol/keyboardmacrocodec.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <limits>
#include <string>

namespace {

struct KeyNames
{
    QHash<uint16_t, QString> json;
    QHash<uint16_t, QString> display;
};

const KeyNames &keyNames()
{
    static const KeyNames names = [] {
        KeyNames n;
        const auto both = [&n](uint16_t code, const QString &name) {
            n.json.insert(code, name);
            n.display.insert(code, name);
        };
        for (int i = 0; i < 26; ++i)
            both(uint16_t(4 + i), QString(QChar('A' + i)));
        for (int i = 0; i < 9; ++i)
            both(uint16_t(30 + i), QString(QChar('1' + i)));
        both(39, QStringLiteral("0"));
        const char *plain[] = {"Enter", "ESC", "Backspace", "Tab", "Space", "-", "=", "[", "]", "\\", "#", ";",
                               "'", "`", ",", ".", "/", "CapsLock"};
        for (int i = 0; i < int(sizeof plain / sizeof *plain); ++i)
            both(uint16_t(40 + i), QString::fromLatin1(plain[i]));
        for (int i = 0; i < 12; ++i)
            both(uint16_t(58 + i), QStringLiteral("F%1").arg(i + 1));
        both(70, QStringLiteral("Prsc"));
        n.display.insert(71, QStringLiteral("ScrollLock"));
        n.display.insert(72, QStringLiteral("Pause"));
        const char *nav[] = {"Ins", "HOME", "PGUP", "DEL", "End", "PGDN"};
        for (int i = 0; i < 6; ++i)
            both(uint16_t(73 + i), QString::fromLatin1(nav[i]));
        const char *arrowsJson[] = {"ArrowRight", "ArrowLeft", "ArrowDown", "ArrowUp"};
        const char *arrows[] = {"Right", "Left", "Down", "Up"};
        for (int i = 0; i < 4; ++i) {
            n.json.insert(uint16_t(79 + i), QString::fromLatin1(arrowsJson[i]));
            n.display.insert(uint16_t(79 + i), QString::fromLatin1(arrows[i]));
        }
        const char *pad[] = {"NUM", "Division", "Multiply", "Subtract", "Add"};
        for (int i = 0; i < 5; ++i)
            both(uint16_t(83 + i), QString::fromLatin1(pad[i]));
        n.json.insert(88, QStringLiteral("NumpadEnter"));
        n.display.insert(88, QStringLiteral("Numpad Enter"));
        for (int i = 0; i < 9; ++i) {
            n.json.insert(uint16_t(89 + i), QStringLiteral("Numpad%1").arg(i + 1));
            n.display.insert(uint16_t(89 + i), QStringLiteral("Numpad %1").arg(i + 1));
        }
        n.json.insert(98, QStringLiteral("Numpad0"));
        n.display.insert(98, QStringLiteral("Numpad 0"));
        n.json.insert(99, QStringLiteral("NumpadDecimal"));
        n.display.insert(99, QStringLiteral("Numpad Decimal"));
        n.json.insert(100, QStringLiteral("ISOBackslash"));
        n.display.insert(100, QStringLiteral("ISO\\"));
        both(101, QStringLiteral("Menu"));
        both(102, QStringLiteral("Power"));
        n.json.insert(103, QStringLiteral("KeypadEqual"));
        n.display.insert(103, QStringLiteral("Kp="));
        for (int i = 0; i < 8; ++i)
            both(uint16_t(104 + i), QStringLiteral("F%1").arg(13 + i));
        for (int row = 0; row < 3; ++row)
            for (int k = 0; k < 6; ++k)
                both(uint16_t(128 + row * 6 + k), QStringLiteral("fn%1K%2").arg(4 + row).arg(k + 1));
        const char *modsJson[] = {"ControlLeft", "ShiftLeft", "AltLeft", "MetaLeft",
                                  "ControlRight", "ShiftRight", "AltRight", "MetaRight"};
        const char *mods[] = {"Ctrl(L)", "Shift(L)", "Alt(L)", "Win(L)", "Ctrl(R)", "Shift(R)", "Alt(R)", "Win(R)"};
        for (int i = 0; i < 8; ++i) {
            n.json.insert(uint16_t(224 + i), QString::fromLatin1(modsJson[i]));
            n.display.insert(uint16_t(224 + i), QString::fromLatin1(mods[i]));
        }
        for (int i = 0; i < 3; ++i)
            both(uint16_t(1001 + i), QStringLiteral("rotary0%1").arg(i + 1));
        return n;
    }();
    return names;
}

void put16(char *out, uint16_t v)
{
    out[0] = char(v & 0xFF);
    out[1] = char(v >> 8);
}
void put32(char *out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = char((v >> (8 * i)) & 0xFF);
}
uint16_t get16(const char *in) { return uint16_t(uint8_t(in[0]) | (uint8_t(in[1]) << 8)); }
uint32_t get32(const char *in)
{
    return uint32_t(uint8_t(in[0])) | (uint32_t(uint8_t(in[1])) << 8) | (uint32_t(uint8_t(in[2])) << 16)
           | (uint32_t(uint8_t(in[3])) << 24);
}

// A view of the text that never looks past its end (the given length, or an earlier zero
// byte): device data need not carry the terminating zero the format promises.
class Scanner
{
public:
    Scanner(const char *text, int length) : m_text(text), m_end(length)
    {
        const void *zero = std::memchr(text, 0, size_t(length));
        if (zero)
            m_end = int(static_cast<const char *>(zero) - text);
    }
    int end() const { return m_end; }
    char at(int i) const { return i >= 0 && i < m_end ? m_text[i] : '\0'; }
    static bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    int skipBlanks(int i) const
    {
        while (i < m_end && blank(m_text[i]))
            ++i;
        return i;
    }
    // First occurrence of "name" (quoted) from `from` before `limit`; -1 when none. Returns
    // the index after the closing quote.
    int findName(const char *name, int from, int limit = -1) const
    {
        const std::string quoted = std::string("\"") + name + "\"";
        const int stop = limit < 0 ? m_end : qMin(limit, m_end);
        for (int i = qMax(0, from); i + int(quoted.size()) <= stop; ++i) {
            if (std::memcmp(m_text + i, quoted.data(), quoted.size()) == 0)
                return i + int(quoted.size());
        }
        return -1;
    }
    int find(char c, int from, int limit = -1) const
    {
        const int stop = limit < 0 ? m_end : qMin(limit, m_end);
        for (int i = qMax(0, from); i < stop; ++i) {
            if (m_text[i] == c)
                return i;
        }
        return -1;
    }
    // A quoted string at i (after blanks): its characters, a backslash making the next one
    // literal, at most maxChars; false when no string begins there.
    bool readString(int i, int maxChars, std::string &value, int *after = nullptr) const
    {
        i = skipBlanks(i);
        if (at(i) != '"')
            return false;
        ++i;
        value.clear();
        while (i < m_end && m_text[i] != '"') {
            if (m_text[i] == '\\' && i + 1 < m_end)
                ++i;
            if (int(value.size()) < maxChars)
                value.push_back(m_text[i]);
            ++i;
        }
        if (after)
            *after = i + 1;
        return true;
    }
    // An optional minus sign and decimal digits; saturates instead of overflowing.
    long long readNumber(int i, int *after = nullptr) const
    {
        i = skipBlanks(i);
        bool negative = false;
        if (at(i) == '-') {
            negative = true;
            ++i;
        }
        long long value = 0;
        const long long cap = std::numeric_limits<int32_t>::max();
        while (i < m_end && m_text[i] >= '0' && m_text[i] <= '9') {
            value = qMin(cap, value * 10 + (m_text[i] - '0'));
            ++i;
        }
        if (after)
            *after = i;
        return negative ? -value : value;
    }
    // The value after "name" and its colon, searched in [from, limit): -1 when missing.
    int valueOf(const char *name, int from, int limit = -1) const
    {
        const int key = findName(name, from, limit);
        if (key < 0)
            return -1;
        const int colon = find(':', key, limit);
        return colon < 0 ? -1 : skipBlanks(colon + 1);
    }

private:
    const char *m_text;
    int m_end;
};

uint8_t macroIdFromText(const std::string &text)
{
    if (text.size() >= 2 && (text[0] == 'M' || text[0] == 'm') && text[1] >= '0' && text[1] <= '9') {
        long long value = 0;
        for (size_t i = 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            value = qMin(1000LL, value * 10 + (text[i] - '0'));
        if (value >= 1 && value <= 255)
            return uint8_t(value);
    }
    return 1;
}

int decodeJson(const char *in, int length, MacroRecord *record)
{
    const Scanner s(in, length);
    *record = MacroRecord();
    const int first = s.skipBlanks(0);
    if (first >= s.end() || s.at(first) != '{')
        return -1;

    const int idValue = s.valueOf("macroId", 0);
    std::string idText;
    if (idValue < 0 || !s.readString(idValue, 15, idText))
        return -1;
    record->macroId = macroIdFromText(idText);

    const int bindName = s.findName("bindKeys", 0);
    const int bindOpen = bindName < 0 ? -1 : s.find('[', bindName);
    if (bindOpen < 0)
        return -1;
    int i = bindOpen + 1;
    int count = 0;
    while (count < kMacroMaxBindKeys) {
        i = s.skipBlanks(i);
        if (i >= s.end() || s.at(i) == ']')
            break;
        const long long value = s.readNumber(i);
        record->bindKeys[count++] = uint8_t(value & 0xFF);
        const int comma = s.find(',', i);
        const int close = s.find(']', i);
        if (comma < 0 || (close >= 0 && close < comma))
            break;
        i = comma + 1;
    }
    record->bindKeyCount = uint8_t(count);

    const int actionsName = s.findName("actions", 0);
    const int actionsOpen = actionsName < 0 ? -1 : s.find('[', actionsName);
    if (actionsOpen < 0)
        return -1;
    i = actionsOpen + 1;
    int steps = 0;
    while (i < s.end() && steps < kMacroMaxActions) {
        i = s.skipBlanks(i);
        const char c = s.at(i);
        if (i >= s.end() || c == ']')
            break;
        if (c != '{') {
            ++i;
            continue;
        }
        int braces = 0;
        int brackets = 0;
        int close = -1;
        for (int j = i; j < s.end(); ++j) {
            const char d = s.at(j);
            if (d == '{')
                ++braces;
            else if (d == '}')
                --braces;
            else if (d == '[')
                ++brackets;
            else if (d == ']')
                --brackets;
            if (braces == 0 && brackets == 0) {
                close = j;
                break;
            }
        }
        const int limit = close < 0 ? s.end() : close;
        MacroAction &action = record->actions[steps];
        action = MacroAction();
        const int key = s.valueOf("keyCode", i, limit);
        if (key >= 0)
            action.keyCode = uint16_t(s.readNumber(key) & 0xFFFF);
        const int down = s.valueOf("isKeyDown", i, limit);
        if (down >= 0)
            action.isKeyDown = s.at(down) == 't' ? 1 : 0;
        const int interval = s.valueOf("timeInterval", i, limit);
        if (interval >= 0)
            action.timeInterval = uint32_t(qMax(0LL, s.readNumber(interval)));
        ++steps;
        if (close < 0)
            break;
        i = s.skipBlanks(close + 1);
        if (s.at(i) == ',')
            ++i;
    }
    record->actionCount = uint16_t(steps);
    return 0;
}

} // namespace

QString macroKeyCodeToName(uint16_t keyCode)
{
    return keyNames().display.value(keyCode, QStringLiteral("K%1").arg(keyCode));
}

QString macroKeyCodeToJsonName(uint16_t keyCode)
{
    return keyNames().json.value(keyCode, QStringLiteral("K%1").arg(keyCode));
}

int macro_encode(const MacroRecord *record, int format, char *out, int capacity)
{
    if (!record || !out || capacity <= 0 || (format != MacroModeBinary && format != MacroModeJson))
        return -1;
    const int n = record->actionCount;
    if (format == MacroModeBinary) {
        if (n > kMacroMaxActions || capacity < kMacroHeaderBytes + 8 * n)
            return -1;
        const int size = kMacroHeaderBytes + 8 * n;
        std::memset(out, 0, size_t(size));
        out[0] = char(record->macroId);
        out[1] = char(record->bindKeyCount);
        std::memcpy(out + 2, record->bindKeys, kMacroMaxBindKeys);
        put16(out + 10, record->actionCount);
        for (int i = 0; i < n; ++i) {
            char *step = out + kMacroHeaderBytes + 8 * i;
            put16(step, record->actions[i].keyCode);
            step[2] = char(record->actions[i].isKeyDown);
            step[3] = 0;
            put32(step + 4, record->actions[i].timeInterval);
        }
        return size;
    }
    std::string text = "{\"macroId\":\"M" + std::to_string(unsigned(record->macroId)) + "\",\"bindKeys\":[";
    const int binds = qMin(int(record->bindKeyCount), kMacroMaxBindKeys);
    for (int i = 0; i < binds; ++i)
        text += (i ? "," : "") + std::to_string(unsigned(record->bindKeys[i]));
    text += "],\"actions\":[";
    const int steps = qMin(n, kMacroMaxActions);
    for (int i = 0; i < steps; ++i) {
        const MacroAction &a = record->actions[i];
        std::string name;
        for (char c : macroKeyCodeToJsonName(a.keyCode).toStdString()) {
            if (c == '"' || c == '\\')
                name.push_back('\\');
            name.push_back(c);
        }
        text += std::string(i ? "," : "") + "{\"key\":\"" + name + "\",\"keyCode\":" + std::to_string(unsigned(a.keyCode))
                + ",\"timeInterval\":" + std::to_string(unsigned(a.timeInterval))
                + ",\"isKeyDown\":" + (a.isKeyDown ? "true" : "false") + "}";
    }
    text += "]}";
    const int length = int(text.size());
    const int written = qMin(length, capacity - 1);
    std::memcpy(out, text.data(), size_t(written));
    if (length <= capacity - 2) {
        out[length] = '\0';
        return length + 1;
    }
    return capacity - 1;
}

int macro_decode(const char *in, int length, int format, MacroRecord *record)
{
    if (!in || !record || length <= 0)
        return -1;
    if (format == MacroModeJson)
        return decodeJson(in, length, record);
    if (format != MacroModeBinary || length < kMacroHeaderBytes)
        return -1;
    *record = MacroRecord();
    record->macroId = uint8_t(in[0]);
    record->bindKeyCount = uint8_t(qMin(int(uint8_t(in[1])), kMacroMaxBindKeys));
    std::memcpy(record->bindKeys, in + 2, kMacroMaxBindKeys);
    record->actionCount = get16(in + 10);
    if (record->actionCount > kMacroMaxActions || length < kMacroHeaderBytes + 8 * int(record->actionCount))
        return -1;
    for (int i = 0; i < record->actionCount; ++i) {
        const char *step = in + kMacroHeaderBytes + 8 * i;
        record->actions[i].keyCode = get16(step);
        record->actions[i].isKeyDown = uint8_t(step[2]);
        record->actions[i].reserved = 0;
        record->actions[i].timeInterval = get32(step + 4);
    }
    return 0;
}

int macro_decode_head(const char *in, int length, int format, MacroHead *head)
{
    if (!in || !head || length <= 0)
        return -1;
    if (format == MacroModeJson) {
        const Scanner s(in, length);
        const int size = s.valueOf("size", 0);
        if (size < 0)
            return -1;
        head->size = int32_t(qMax(0LL, s.readNumber(size)));
        const int event = s.valueOf("event", 0);
        std::string value;
        if (event >= 0 && s.readString(event, 31, value) && value == "record") {
            head->event = 1;
            return 0;
        }
        return -1;
    }
    if (format == MacroModeBinary && length > 4) {
        head->size = int32_t(get32(in));
        head->event = uint8_t(in[4]);
        return head->event == 1 ? 0 : -1;
    }
    return -1;
}

int readMacroRecord(const char *in, int length, int format, MacroRecord *record)
{
    if (format != MacroModeJson)
        return macro_decode(in, length, format, record);
    if (!in || !record || length < 1)
        return -1;
    *record = MacroRecord();
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(in, length));
    if (!document.isObject())
        return -1;
    const QJsonObject object = document.object();
    const QString id = object.value(QLatin1String("macroId")).toString();
    if (id.startsWith(QLatin1Char('M'), Qt::CaseInsensitive)) {
        bool ok = false;
        const int value = id.mid(1).toInt(&ok, 10);
        if (ok && value >= 1 && value <= 255)
            record->macroId = uint8_t(value);
    }
    if (record->macroId == 0)
        record->macroId = 1;
    const QJsonArray binds = object.value(QLatin1String("bindKeys")).toArray();
    record->bindKeyCount = uint8_t(qMin(int(binds.size()), kMacroMaxBindKeys));
    for (int i = 0; i < record->bindKeyCount; ++i)
        record->bindKeys[i] = uint8_t(qMax(0, binds.at(i).toInt()) & 0xFF);
    const QJsonArray actions = object.value(QLatin1String("actions")).toArray();
    const int steps = qMin(int(actions.size()), kMacroMaxActions);
    for (int i = 0; i < steps; ++i) {
        const QJsonObject step = actions.at(i).toObject();
        MacroAction &action = record->actions[i];
        action.keyCode = uint16_t(qMax(0, step.value(QLatin1String("keyCode")).toInt()));
        action.isKeyDown = step.value(QLatin1String("isKeyDown")).toBool(false) ? 1 : 0;
        action.timeInterval = uint32_t(qMax(0, step.value(QLatin1String("timeInterval")).toInt()));
        action.reserved = 0;
    }
    record->actionCount = uint16_t(steps);
    return 0;
}

int readMacroHead(const char *in, int length, MacroHead *head)
{
    if (!in || !head || length < 1)
        return -1;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(in, length));
    if (!document.isObject() || document.object().value(QLatin1String("event")).toString() != QLatin1String("record"))
        return -1;
    const int size = document.object().value(QLatin1String("size")).toInt();
    head->size = size < 1 ? 0 : size;
    head->event = 1;
    return 0;
}
