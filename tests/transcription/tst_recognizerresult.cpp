// The check of the recognizer's JSON result: the text as it is first, the repaired bytes second.
#include "transcription/recognizerresult.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

struct ResultCase
{
    const char *name;
    QByteArray bytes;
    bool valid;          ///< validateJSONOutput of the bytes as they are
    QByteArray stored;   ///< what loadJsonOutput keeps; empty for none
};

class ResultCheck : public testing::TestWithParam<ResultCase>
{
};

TEST_P(ResultCheck, keeps_what_passes)
{
    const ResultCase &c = GetParam();
    EXPECT_EQ(RecognizerResult::validateJSONOutput(c.bytes), c.valid);
    const std::optional<QString> stored = RecognizerResult::loadJsonOutput(c.bytes);
    if (c.stored.isEmpty()) {
        EXPECT_FALSE(stored.has_value());
    } else {
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->toUtf8(), c.stored);
    }
}

// The recognizer cut a character in two, and the replacement swallowed the closing quote.
const QByteArray Defect = "{\"transcription\": [{\"text\": \"\xEF\xBF\xBD,\n"
                          "\"offsets\": {\"from\": 0}}]}";
const QByteArray Mended = "{\"transcription\": [{\"text\": \"\xEF\xBF\xBD\",\n"
                          "\"offsets\": {\"from\": 0}}]}";
// Valid as it is: the sequence stands inside a string (after an escaped quote) that goes on
// after a raw line feed, which Qt's reader accepts. Repairing it first would break it.
const QByteArray InsideString
    = "{\"transcription\": [{\"text\": \"say \\\"\xEF\xBF\xBD,\nmore\"}]}";

INSTANTIATE_TEST_SUITE_P(
    Transcription, ResultCheck,
    testing::Values(
        ResultCase{"valid", R"({"transcription": [], "result": {"language": "en"}})", true,
                   R"({"transcription": [], "result": {"language": "en"}})"},
        ResultCase{"transcription_of_any_kind", R"({"transcription": null})", true,
                   R"({"transcription": null})"},
        ResultCase{"no_transcription", R"({"result": {}})", false, {}},
        ResultCase{"bad_json", "{not json", false, {}},
        ResultCase{"top_level_array", R"([{"transcription": []}])", false, {}},
        ResultCase{"empty_file", "", false, {}},
        ResultCase{"invalid_utf8", "{\"transcription\": \"\xC3\x28\"}", false, {}},
        ResultCase{"swallowed_quote_is_repaired", Defect, false, Mended},
        ResultCase{"sequence_inside_a_valid_string_stays", InsideString, true, InsideString}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ResultRepair, mends_every_occurrence_and_nothing_else)
{
    const QByteArray seq = "\"\xEF\xBF\xBD,\n";
    const QByteArray fixed = "\"\xEF\xBF\xBD\",\n";
    EXPECT_EQ(RecognizerResult::repairOutput(seq + "a" + seq + seq), fixed + "a" + fixed + fixed);
    EXPECT_EQ(RecognizerResult::repairOutput("plain \"text\",\n"), "plain \"text\",\n");
    EXPECT_EQ(RecognizerResult::repairOutput(""), "");
    // Why the text is checked as it is first: repairing a valid text can break it.
    EXPECT_FALSE(RecognizerResult::validateJSONOutput(RecognizerResult::repairOutput(InsideString)));
}

} // namespace
