// The header read from a manifest's bytes must agree with the parser wherever it reads them
// as valid, and fall back (not valid) on anything it does not take.
#include "scenes/manifestheader.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// The parser's view: the top-level texts, numbers and true/false of an object.
QJsonObject scalarsOf(const QJsonObject &root)
{
    QJsonObject scalars;
    for (auto it = root.begin(); it != root.end(); ++it) {
        // Null, arrays and objects are left out, so the header's fields must not hold them either.
        // For the row with "Nothing" and "Pages", only IsKeyBoard and Other remain.
        if (it->isString() || it->isDouble() || it->isBool())
            scalars.insert(it.key(), *it);
    }
    return scalars;
}

} // namespace

TEST(ManifestHeader, AgreesWithTheParserOnWhatItReadsAsValid)
{
    struct Case
    {
        const char *json;
        bool valid;
        bool hasKeys;
    };
    // hasKeys is true only when "Actions" is an object with content; an empty one, an array or
    // null gives false. When "Actions" appears twice the last one counts, so {"k":1} followed by
    // {} also gives false.
    const Case cases[] = {
        {R"({"Name":"Desk","DeviceUUID":"Tazmer","Actions":{"0,0":{"States":[{"Title":"a"}]}}})", true, true},
        {" \n\t{ \"Actions\" : { } , \"Name\" : \"x\" } \r\n", true, false},
        {R"({"Actions":[],"Name":"x"})", true, false},
        {R"({"Actions":null})", true, false},
        {R"({"Actions":{"k":1},"Actions":{}})", true, false},
        {R"({"Name":"Caf\u00e9 \"quoted\" \\ \/ \b\f\n\r\t","Tag":"\ud83d\ude00"})", true, false},
        {"{\"Name\":\"\xe5\x9c\xba\xe6\x99\xaf\"}", true, false},
        {R"({"ThemeBackgroundRotateAngle":90,"Big":12345678901234,"Real":-1.5e-3,"Zero":0,"Minus":-0.0})", true, false},
        {R"({"IsKeyBoard":true,"Other":false,"Nothing":null,"Pages":{"Current":"a","Pages":["a","b"]}})", true, false},
        {R"({"Name":"first","Name":"second"})", true, false},
        {R"({"Actions":{"a":{"b":[1,2,{"c":[[[]]]}]}}})", true, true},
        {"{}", true, false},
        // Not valid: the full road decides.
        {"", false, false},
        {"[]", false, false},
        {"\"text\"", false, false},
        {R"({"Name":"x",})", false, false},
        {R"({"Name":"x"} trailing)", false, false},
        {R"({"Name":"x"}})", false, false},
        {R"({"Name":'x'})", false, false},
        {R"({Name:"x"})", false, false},
        {R"({"Name":"x")", false, false},
        {R"({"Name":"unterminated})", false, false},
        {"{\"Name\":\"tab\tinside\"}", false, false},
        {R"({"Name":"\x"})", false, false},
        {R"({"Name":"\u12G4"})", false, false},
        {R"({"N":01})", false, false},
        {R"({"N":1.})", false, false},
        {R"({"N":.5})", false, false},
        {R"({"N":+1})", false, false},
        {R"({"N":1e})", false, false},
        {R"({"N":1e9999})", false, false},
        {R"({"N":tru})", false, false},
        {R"({"A":[1,2,]})", false, false},
        {R"({"A":{"b" 1}})", false, false},
        {"{\"Name\":\"\xff\xfe\"}", false, false},
        {"\xef\xbb\xbf{\"Name\":\"bom\"}", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const QByteArray bytes(c.json);
        const ManifestHeader header = ManifestHeader::read(bytes);
        EXPECT_EQ(header.valid, c.valid);
        EXPECT_EQ(header.hasKeys, c.hasKeys);
        // Rows that are not valid are never held against the parser. Not valid means only that the
        // header gives no answer: "[]" is well-formed JSON and is still refused, because the root
        // is not an object.
        if (!header.valid)
            continue;
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(bytes, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        ASSERT_TRUE(parsed.isObject());
        EXPECT_EQ(header.fields, scalarsOf(parsed.object()));
        // toObject() gives an empty object for a missing, null or array value, which brings the
        // parser's side to the same false as the header's.
        EXPECT_EQ(header.hasKeys, !parsed.object().value(QStringLiteral("Actions")).toObject().isEmpty());
    }
}

TEST(ManifestHeader, NestingBeyondItsLimitFallsBackAndWithinItIsRead)
{
    // The brackets sit inside two objects, so a depth of 400 makes 402 levels. "Name" comes after
    // them: finding it shows that the reader got out of the nested part at the right place.
    const auto nested = [](int depth) {
        return "{\"Actions\":{\"k\":" + QByteArray(depth, '[') + QByteArray(depth, ']') + "},\"Name\":\"deep\"}";
    };
    const ManifestHeader within = ManifestHeader::read(nested(400));
    EXPECT_TRUE(within.valid);
    EXPECT_EQ(within.fields.value(QStringLiteral("Name")).toString(), QStringLiteral("deep"));
    // Deeper than the parser takes: never read as valid here.
    EXPECT_FALSE(ManifestHeader::read(nested(2000)).valid);
    // A failed parse returns a null document, for which isObject() is false. This confirms that
    // refusing such input costs nothing the parser could have read.
    EXPECT_FALSE(QJsonDocument::fromJson(nested(2000)).isObject());
}
