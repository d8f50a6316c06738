#include "scenes/manifestheader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>

#include <cstring>

namespace {

// Below the parser's own limit, so a manifest read as valid here is never one it refuses.
constexpr int kMaxDepth = 512;
// Longer numbers (and exponents of more than three digits) are left to the parser.
constexpr qsizetype kMaxNumberLength = 40;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Walks JSON text, checking it, without building anything.
class Scanner
{
public:
    explicit Scanner(QByteArrayView json) : p(json.data()), end(json.data() + json.size()) {}

    const char *p;
    const char *const end;

    bool atEnd() const { return p >= end; }
    char peek() const { return *p; }

    void skipSpace()
    {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
    }

    bool expect(char c)
    {
        if (p >= end || *p != c)
            return false;
        ++p;
        return true;
    }

    // A string from its opening quote; escaped says whether it holds a backslash.
    bool string(bool *escaped = nullptr)
    {
        if (!expect('"'))
            return false;
        bool sawEscape = false;
        while (p < end) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c == '"') {
                ++p;
                if (escaped)
                    *escaped = sawEscape;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c == '\\') {
                sawEscape = true;
                if (++p >= end)
                    return false;
                if (*p == 'u') {
                    if (end - p < 5)
                        return false;
                    for (int i = 1; i <= 4; ++i) {
                        if (!isHexDigit(p[i]))
                            return false;
                    }
                    p += 5;
                    continue;
                }
                if (!std::strchr("\"\\/bfnrt", *p) || *p == '\0')
                    return false;
            }
            ++p;
        }
        return false;
    }

    bool number()
    {
        const char *const start = p;
        if (p < end && *p == '-')
            ++p;
        if (p >= end)
            return false;
        if (*p == '0') {
            ++p;
        } else if (*p >= '1' && *p <= '9') {
            while (p < end && isDigit(*p))
                ++p;
        } else {
            return false;
        }
        if (p < end && *p == '.') {
            const char *const digits = ++p;
            while (p < end && isDigit(*p))
                ++p;
            if (p == digits)
                return false;
        }
        if (p < end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < end && (*p == '+' || *p == '-'))
                ++p;
            const char *const digits = p;
            while (p < end && isDigit(*p))
                ++p;
            if (p == digits || p - digits > 3)
                return false;
        }
        return p - start <= kMaxNumberLength;
    }

    bool literal(const char *word)
    {
        const size_t length = std::strlen(word);
        if (size_t(end - p) < length || std::memcmp(p, word, length) != 0)
            return false;
        p += length;
        return true;
    }

    bool value(int depth)
    {
        if (p >= end)
            return false;
        switch (*p) {
        case '{':
            return container(depth + 1, '}', true);
        case '[':
            return container(depth + 1, ']', false);
        case '"':
            return string();
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return number();
        }
    }

    // An object or an array below the top level, from its opening bracket.
    bool container(int depth, char close, bool members)
    {
        if (depth > kMaxDepth)
            return false;
        ++p;
        skipSpace();
        if (expect(close))
            return true;
        for (;;) {
            skipSpace();
            if (members) {
                if (!string())
                    return false;
                skipSpace();
                if (!expect(':'))
                    return false;
                skipSpace();
            }
            if (!value(depth))
                return false;
            skipSpace();
            if (expect(','))
                continue;
            return expect(close);
        }
    }
};

// A string token (with its quotes) as text: escapes are left to the parser.
QString textOf(QByteArrayView token, bool escaped)
{
    if (!escaped)
        return QString::fromUtf8(token.data() + 1, token.size() - 2);
    const QByteArray wrapped = '[' + token.toByteArray() + ']';
    return QJsonDocument::fromJson(wrapped).array().at(0).toString();
}

QJsonValue numberOf(QByteArrayView token)
{
    const QByteArray text = token.toByteArray();
    if (!text.contains('.') && !text.contains('e') && !text.contains('E')) {
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok);
        if (ok)
            return QJsonValue(whole);
    }
    return QJsonValue(text.toDouble());
}

} // namespace

ManifestHeader ManifestHeader::read(QByteArrayView json)
{
    if (!json.isValidUtf8())
        return {};
    struct Member
    {
        QByteArrayView key;
        bool keyEscaped;
        QByteArrayView value;
        bool valueEscaped;
    };
    QList<Member> members;
    Scanner scan(json);
    scan.skipSpace();
    if (!scan.expect('{'))
        return {};
    scan.skipSpace();
    if (!scan.expect('}')) {
        for (;;) {
            scan.skipSpace();
            Member member{};
            const char *const keyStart = scan.p;
            if (!scan.string(&member.keyEscaped))
                return {};
            member.key = QByteArrayView(keyStart, scan.p - keyStart);
            scan.skipSpace();
            if (!scan.expect(':'))
                return {};
            scan.skipSpace();
            const char *const valueStart = scan.p;
            const bool text = !scan.atEnd() && scan.peek() == '"';
            if (text ? !scan.string(&member.valueEscaped) : !scan.value(1))
                return {};
            member.value = QByteArrayView(valueStart, scan.p - valueStart);
            members.append(member);
            scan.skipSpace();
            if (scan.expect(','))
                continue;
            if (!scan.expect('}'))
                return {};
            break;
        }
    }
    scan.skipSpace();
    if (!scan.atEnd())
        return {};

    ManifestHeader header;
    header.valid = true;
    // In file order, so of two members of one name the later one stands, as in the parser.
    for (const Member &member : std::as_const(members)) {
        const QString key = textOf(member.key, member.keyEscaped);
        const char first = member.value.front();
        if (first == '{' || first == '[' || first == 'n') {
            header.fields.remove(key);
            if (key == QLatin1String("Actions")) {
                // An object with a member: something other than space follows its brace.
                Scanner inside(member.value.sliced(1));
                inside.skipSpace();
                header.hasKeys = first == '{' && !inside.atEnd() && inside.peek() != '}';
            }
            continue;
        }
        if (key == QLatin1String("Actions"))
            header.hasKeys = false;
        if (first == '"')
            header.fields.insert(key, textOf(member.value, member.valueEscaped));
        else if (first == 't' || first == 'f')
            header.fields.insert(key, first == 't');
        else
            header.fields.insert(key, numberOf(member.value));
    }
    return header;
}
