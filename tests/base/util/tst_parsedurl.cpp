/*
 * Checks that addresses are split into their parts, that form fields are encoded into one body,
 * and that service links are built and opened. A table of addresses feeds one parameterised test,
 * which compares each part even when the address is invalid. The form tests either decode the body
 * again with QUrlQuery or compare its exact text. The link test passes in an opener that records
 * addresses, so no browser is started.
 */
#include "base/util/networkutilities.h"
#include "base/util/parsedurl.h"
#include "base/util/qixweb.h"

#include "support/printers.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Qix;

namespace {

struct UrlCase
{
    // Becomes the last part of the test's name, so it has to be unique in the table and use
    // letters, digits and underscores.
    const char *name;
    QString address;
    bool valid;
    // A part given as {} is a null QString. It compares equal to an empty one, so the table does
    // not tell the two apart.
    QString scheme, credentials, domain, port, path, query, fragment;
};

class ParsedUrlTable : public testing::TestWithParam<UrlCase>
{
};

TEST_P(ParsedUrlTable, splits_the_address)
{
    const UrlCase &c = GetParam();
    const ParsedURL u(c.address);
    // The input is kept unchanged even when parsing fails.
    EXPECT_EQ(u.original, c.address);
    EXPECT_EQ(u.isValid(), c.valid);
    EXPECT_EQ(u.scheme, c.scheme);
    EXPECT_EQ(u.credentials, c.credentials);
    EXPECT_EQ(u.domain, c.domain);
    EXPECT_EQ(u.port, c.port);
    EXPECT_EQ(u.path, c.path);
    EXPECT_EQ(u.query, c.query);
    EXPECT_EQ(u.fragment, c.fragment);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ParsedUrlTable,
    testing::Values(
        UrlCase{"full", u"https://u:pw@ex.com:8080/a/b?x=1&y=2#top"_s, true, u"https"_s, u"u:pw"_s,
                u"ex.com"_s, u":8080"_s, u"/a/b"_s, u"x=1&y=2"_s, u"top"_s},
        UrlCase{"later_scheme_in_query",
                u"https://ex.com/watch?next=https://other.org/x"_s,
                true,
                u"https"_s,
                {},
                u"ex.com"_s,
                {},
                u"/watch"_s,
                u"next=https://other.org/x"_s,
                {}},
        UrlCase{"file_path", u"/home/me/talk.mp4"_s, false, {}, {}, {}, {}, {}, {}, {}},
        UrlCase{"host_only", u"http://ex.com"_s, true, u"http"_s, {}, u"ex.com"_s, {}, {}, {}, {}},
        UrlCase{"user_alone",
                u"ftp://bob@files.ex.com/f"_s,
                true,
                u"ftp"_s,
                u"bob"_s,
                u"files.ex.com"_s,
                {},
                u"/f"_s,
                {},
                {}},
        UrlCase{"query_with_question_mark",
                u"http://ex.com/p?a?b#f"_s,
                true,
                u"http"_s,
                {},
                u"ex.com"_s,
                {},
                u"/p"_s,
                u"a?b"_s,
                u"f"_s},
        UrlCase{"empty_query",
                u"http://ex.com/p?"_s,
                false,
                u"http"_s,
                {},
                u"ex.com"_s,
                {},
                {},
                {},
                {}},
        UrlCase{"blank_in_path",
                u"http://ex.com:81/a b"_s,
                false,
                u"http"_s,
                {},
                u"ex.com"_s,
                u":81"_s,
                {},
                {},
                {}},
        UrlCase{"dot_in_fragment",
                u"http://ex.com/p#a.b"_s,
                false,
                u"http"_s,
                {},
                u"ex.com"_s,
                {},
                {},
                {},
                {}},
        UrlCase{"no_scheme", u"://ex.com/p"_s, false, {}, {}, u"ex.com"_s, {}, u"/p"_s, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ParsedUrl, path_with_query_and_fragment_drops_empty_parts)
{
    // The ? and # that the split fields lack are put back here, each only when its part is
    // present, so "/p#f" gets no stray question mark.
    EXPECT_EQ(ParsedURL(u"http://ex.com/p?q=1#f"_s).pathWithQueryAndFragment(), u"/p?q=1#f"_s);
    EXPECT_EQ(ParsedURL(u"http://ex.com/p#f"_s).pathWithQueryAndFragment(), u"/p#f"_s);
    EXPECT_EQ(ParsedURL(u"http://ex.com"_s).pathWithQueryAndFragment(), QString());
}

TEST(FormData, values_never_split_pairs)
{
    EXPECT_EQ(NetworkUtilities::encodeFormData(QMap<QString, QString>()), QString());
    EXPECT_EQ(NetworkUtilities::encodeFormData(QList<NetworkUtilities::FormField>()), QString());
    // The values hold the form's own separators, a plus, a percent sign, a line break and a
    // non-ASCII letter, so each would damage the body if it went in raw.
    const QMap<QString, QString> fields{{u"a b"_s, u"x&y=z"_s}, {u"note"_s, u"1+1 %\n\u00e9"_s}};
    const QString body = NetworkUtilities::encodeFormData(fields);
    // Two fields need one & between them and one = each. A higher count would mean that a
    // character from a value leaked through unencoded.
    EXPECT_EQ(body.count(u'&'), 1);
    EXPECT_EQ(body.count(u'='), 2);
    // A raw plus is ruled out along with the blank because form decoders commonly read it as a
    // blank, which would turn "1+1" into "1 1".
    EXPECT_FALSE(body.contains(u' ') || body.contains(u'+') || body.contains(u'\n'));
    const QUrlQuery back(body);
    EXPECT_EQ(back.queryItemValue(u"a b"_s, QUrl::FullyDecoded), u"x&y=z"_s);
    EXPECT_EQ(back.queryItemValue(u"note"_s, QUrl::FullyDecoded), u"1+1 %\n\u00e9"_s);
}

TEST(FormData, an_ordered_form_keeps_its_order_and_encodes_every_character_that_matters)
{
    // The field "a" stands last on purpose: a QMap would sort it to the front, so the expected
    // text proves that list order is kept. The empty "code" still appears as "code=".
    const QList<NetworkUtilities::FormField> fields{{u"project"_s, u"a&b=c+d"_s},
                                                    {u"code"_s, u""_s},
                                                    {u"email"_s, u"x y"_s},
                                                    {u"description"_s, u"line\nnext \u00e4"_s},
                                                    {u"a"_s, u"last"_s}};
    EXPECT_EQ(NetworkUtilities::encodeFormData(fields),
              u"project=a%26b%3Dc%2Bd&code=&email=x%20y&description=line%0Anext%20%C3%A4&a=last"_s);
}

TEST(QixWebLinks, builds_link_and_report_addresses_and_opens_them)
{
    // The lambda holds this list by reference, so it is declared before web and outlives it.
    QList<QUrl> opened;
    const QixWeb web(u"https://svc.example"_s, [&](const QUrl &u) {
        opened.append(u);
        return true;
    });
    EXPECT_EQ(web.getLinkURL(u"home"_s), u"https://svc.example/applink/win/3.0/home/"_s);
    // The report address has no platform or version part, unlike the links built by getLinkURL.
    EXPECT_EQ(web.getBugReportURL(), u"https://svc.example/applink/report/"_s);
    EXPECT_TRUE(web.openSupportPage());
    EXPECT_TRUE(web.openLinkURL(u"timecodefields"_s));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toString(), u"https://svc.example/applink/win/3.0/support/"_s);
    EXPECT_EQ(opened[1].toString(), u"https://svc.example/applink/win/3.0/timecodefields/"_s);
    // With no opener to call, opening reports false.
    EXPECT_FALSE(QixWeb(u"x"_s, {}).openHomePage());
}

} // namespace
