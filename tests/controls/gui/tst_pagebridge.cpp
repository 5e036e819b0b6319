/*
 * Pins down how JSON text from a web page becomes messages and synchronous answers, and how values
 * and calls go back the other way. One table feeds the same text to readMessage and readAnswer, so
 * their different rules stand side by side. A second table covers script results turned into text,
 * and a last test covers the scripts that call the page's functions. Most results are compared as
 * compact JSON text.
 */
#include "controls/gui/customwebview.h"
#include "controls/gui/pagebridge.h"

#include "support/printers.h"
#include "webviewtesting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Qix;

namespace {

using webviewtesting::compact;

struct ReadCase
{
    const char *name;
    QString text;
    QString message; ///< what the owner receives; empty: dropped
    QString answer;  ///< what a synchronous call returns
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase.
void PrintTo(const ReadCase &c, std::ostream *out)
{
    *out << c.name;
}

class BridgeReading : public testing::TestWithParam<ReadCase>
{
};

TEST_P(BridgeReading, messages_and_answers_follow_one_rule)
{
    const ReadCase &c = GetParam();
    const std::optional<QJsonValue> message = PageBridge::readMessage(c.text);
    // Empty text can stand for a dropped message because the shortest messages accepted in the
    // table are {} and [], which are not empty text.
    if (c.message.isEmpty())
        EXPECT_FALSE(message.has_value()) << compact(message.value_or(QJsonValue())).toStdString();
    else
        EXPECT_EQ(message ? compact(*message) : u"(dropped)"_s, c.message);
    // Checked for dropped messages too, since readAnswer must give an error object where
    // readMessage gives nothing.
    EXPECT_EQ(compact(PageBridge::readAnswer(c.text)), c.answer);
}

// Expected objects have sorted keys because QJsonObject keeps them that way: name, id comes back
// as id, name. Blank text counts as {}, arrays pass as messages but not as answers, and bare
// scalars are refused by both although they are valid JSON.
INSTANTIATE_TEST_SUITE_P(
    Texts, BridgeReading,
    testing::Values(
        ReadCase{"object", uR"({"name":"open","id":7})"_s, uR"({"id":7,"name":"open"})"_s,
                 uR"({"id":7,"name":"open"})"_s},
        ReadCase{"object_without_name", uR"({"x":[1,2]})"_s, uR"({"x":[1,2]})"_s,
                 uR"({"x":[1,2]})"_s},
        ReadCase{"empty", QString(), u"{}"_s, u"{}"_s},
        ReadCase{"blank", u" \t\n "_s, u"{}"_s, u"{}"_s},
        ReadCase{"array", uR"([1,"two"])"_s, uR"([1,"two"])"_s,
                 uR"({"error":"Non-object response"})"_s},
        ReadCase{"empty_array", u"[]"_s, u"[]"_s, uR"({"error":"Non-object response"})"_s},
        ReadCase{"truncated", uR"({"name": )"_s, QString(),
                 uR"({"error":"Invalid JSON response"})"_s},
        ReadCase{"trailing_garbage", uR"({"a":1} x)"_s, QString(),
                 uR"({"error":"Invalid JSON response"})"_s},
        ReadCase{"number", u"42"_s, QString(), uR"({"error":"Invalid JSON response"})"_s},
        ReadCase{"string", uR"("text")"_s, QString(), uR"({"error":"Invalid JSON response"})"_s},
        ReadCase{"null", u"null"_s, QString(), uR"({"error":"Invalid JSON response"})"_s},
        ReadCase{"true", u"true"_s, QString(), uR"({"error":"Invalid JSON response"})"_s},
        ReadCase{"unicode", uR"({"name":"Grüße ✓"})"_s, uR"({"name":"Grüße ✓"})"_s,
                 uR"({"name":"Grüße ✓"})"_s}),
    [](const auto &info) { return std::string(info.param.name); });

struct ValueCase
{
    const char *name;
    QVariant value;
    QString text;
};

void PrintTo(const ValueCase &c, std::ostream *out)
{
    *out << c.name;
}

class ScriptValues : public testing::TestWithParam<ValueCase>
{
};

TEST_P(ScriptValues, become_the_json_text_of_the_answer)
{
    EXPECT_EQ(PageBridge::scriptValueText(GetParam().value), GetParam().text);
}

// A top-level string is taken as JSON text already and passed on without added quotes; a string
// inside a list is quoted, as x is in the object row.
INSTANTIATE_TEST_SUITE_P(
    Values, ScriptValues,
    testing::Values(ValueCase{"undefined", QVariant(), u"null"_s},
                    ValueCase{"object",
                              QVariantMap{{u"a"_s, 1}, {u"b"_s, QVariantList{true, u"x"_s}}},
                              uR"({"a":1,"b":[true,"x"]})"_s},
                    ValueCase{"array", QVariantList{1, 2}, u"[1,2]"_s},
                    ValueCase{"string_is_json_text", u"{\"a\":1}"_s, u"{\"a\":1}"_s},
                    ValueCase{"empty_string", u""_s, u""_s}, ValueCase{"number", 42, u"42"_s},
                    ValueCase{"boolean", false, u"false"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PageBridgeScripts, calls_name_the_page_function_around_compact_json)
{
    QJsonObject message = CustomWebView::messageObject(u"load"_s);
    message.insert(u"title"_s, u"it's \"quoted\" </script>"_s);
    // The double quotes in the title are escaped so that they do not end the JSON string, while
    // the apostrophe and the closing script tag go through unchanged.
    EXPECT_EQ(PageBridge::callScript(PageBridge::MessageFunction, message),
              uR"(window.onTavuMessage({"name":"load","title":"it's \"quoted\" </script>"}))"_s);
    EXPECT_EQ(PageBridge::callScript(PageBridge::RequestFunction, QJsonObject()),
              u"window.onTavuRequest({})"_s);
    EXPECT_EQ(compact(CustomWebView::errorObject(u"Timeout"_s)), uR"({"error":"Timeout"})"_s);
    // A null name is written as an empty string, so the key is still present.
    EXPECT_EQ(compact(CustomWebView::messageObject(QString())), uR"({"name":""})"_s);
}

} // namespace
