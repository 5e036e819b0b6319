/*
 * Checks how variables written as {$name} or {$name(arguments)} in a snippet are replaced by a
 * provider's answers. The provider used here echoes each question in a visible form and records
 * it, so a test sees both the resulting text and how each variable was split. The table rows share
 * one test body, and two further tests cover answers that look like variables and a provider that
 * throws.
 */
#include "controls/snippetexpander.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Answers "<name|arg|arg>" and remembers every question.
class EchoProvider : public SnippetVariableProvider
{
public:
    QString expandSnippetVariable(const QStringList &variable) override
    {
        // Recorded before the answer is chosen, so questions are also counted when a fixed answer
        // is set.
        asked.append(variable);
        if (answer)
            return *answer;
        // The name comes first and the arguments follow: {$concat(a, b)} arrives as three strings
        // and becomes <concat|a|b>.
        return u"<"_s + variable.join(u'|') + u">"_s;
    }

    QList<QStringList> asked;
    // When set, replaces the echo for every question.
    std::optional<QString> answer;
};

struct SnippetCase
{
    const char *name;
    QString text;
    QString expanded;
    // The expected questions in text order, repeats included; the list is empty when the text
    // holds nothing that counts as a variable.
    QList<QStringList> asked;
};

class Snippets : public testing::TestWithParam<SnippetCase>
{
};

} // namespace

TEST_P(Snippets, expand_their_variables_in_text_order)
{
    const SnippetCase &c = GetParam();
    EchoProvider provider;
    EXPECT_EQ(SnippetExpander().expand(c.text, provider), c.expanded);
    // Checking the questions as well as the text would reveal an expander that asks about an
    // escaped or malformed variable and then leaves it in place.
    EXPECT_EQ(provider.asked, c.asked);
}

// Rows with an empty list of questions hold text that must come back unchanged, including the
// backslash of an escaped variable. Blanks around an argument are trimmed but inner ones stay, and
// empty pieces count: {$concat(a,,b)} passes three arguments, and {$concat()} passes one empty
// argument.
INSTANTIATE_TEST_SUITE_P(
    Controls, Snippets,
    testing::Values(
        SnippetCase{"no_variable", u"plain text"_s, u"plain text"_s, {}},
        SnippetCase{"empty", QString(), QString(), {}},
        SnippetCase{
            "speaker", u"{$TIME} Speaker Name:"_s, u"<TIME> Speaker Name:"_s, {{u"TIME"_s}}},
        SnippetCase{"arguments_trimmed",
                    u"{$concat(a, b)}"_s,
                    u"<concat|a|b>"_s,
                    {{u"concat"_s, u"a"_s, u"b"_s}}},
        SnippetCase{"signed_time_argument",
                    u"{$time_offset( -00:00:05 )}"_s,
                    u"<time_offset|-00:00:05>"_s,
                    {{u"time_offset"_s, u"-00:00:05"_s}}},
        SnippetCase{"inner_blanks_kept",
                    u"{$concat(a b ,c)}"_s,
                    u"<concat|a b|c>"_s,
                    {{u"concat"_s, u"a b"_s, u"c"_s}}},
        SnippetCase{"empty_list_is_one_empty_argument",
                    u"{$concat()}"_s,
                    u"<concat|>"_s,
                    {{u"concat"_s, QString()}}},
        SnippetCase{"empty_pieces_kept",
                    u"{$concat(a,,b)}"_s,
                    u"<concat|a||b>"_s,
                    {{u"concat"_s, u"a"_s, QString(), u"b"_s}}},
        SnippetCase{"neighbours", u"x{$a}{$b}y"_s, u"x<a><b>y"_s, {{u"a"_s}, {u"b"_s}}},
        SnippetCase{
            "same_variable_asked_twice", u"{$t}-{$t}"_s, u"<t>-<t>"_s, {{u"t"_s}, {u"t"_s}}},
        SnippetCase{"escaped", u"\\{$time}"_s, u"\\{$time}"_s, {}},
        SnippetCase{"escaped_beside_plain", u"\\{$a} {$b}"_s, u"\\{$a} <b>"_s, {{u"b"_s}}},
        SnippetCase{"semicolon_argument", u"{$time(;)}"_s, u"{$time(;)}"_s, {}},
        SnippetCase{"blank_before_name", u"{$ time}"_s, u"{$ time}"_s, {}},
        SnippetCase{"unclosed", u"{$time"_s, u"{$time"_s, {}},
        SnippetCase{"lone_brace_and_dollar", u"{$ and { and $"_s, u"{$ and { and $"_s, {}},
        SnippetCase{"nested_parenthesis", u"{$a(b(c))}"_s, u"{$a(b(c))}"_s, {}},
        SnippetCase{"punctuation_arguments",
                    u"{$f(1:2+3.4,-x)}"_s,
                    u"<f|1:2+3.4|-x>"_s,
                    {{u"f"_s, u"1:2+3.4"_s, u"-x"_s}}},
        SnippetCase{"name_case_kept", u"{$Doc_Name}"_s, u"<Doc_Name>"_s, {{u"Doc_Name"_s}}},
        SnippetCase{"non_ascii_name_is_text", u"{$zeit\u00E4}"_s, u"{$zeit\u00E4}"_s, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SnippetExpander, values_are_not_expanded_again)
{
    EchoProvider provider;
    // The answer is itself a valid variable. One question and an unchanged {$time} in the result
    // show that inserted values are not scanned, so an answer cannot cause endless expansion.
    provider.answer = u"{$time}"_s;
    EXPECT_EQ(SnippetExpander().expand(u"[{$x}]"_s, provider), u"[{$time}]"_s);
    EXPECT_EQ(provider.asked.size(), 1);
}

TEST(SnippetExpander, a_provider_failure_reaches_the_caller)
{
    // Throws from inside expand(), which must let the exception through instead of returning
    // partly expanded text.
    class Failing : public SnippetVariableProvider
    {
    public:
        QString expandSnippetVariable(const QStringList &) override
        {
            throw std::runtime_error("no document");
        }
    } provider;
    EXPECT_THROW(SnippetExpander().expand(u"a {$time} b"_s, provider), std::runtime_error);
}
