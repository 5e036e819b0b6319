/*
 * Checks the two-layer lookup of DefaultDictionary and the key handling of the Dictionary it hands
 * to its handler. A read through value() tries the own entries first and then the defaults, while
 * counting, listing and lookup() see just the own entries. The defaults may come from setDefault()
 * or from a handler that runs late, on first need.
 */
#include <gtest/gtest.h>

#include "storage/defaultdictionary.h"

#include "support/printers.h"

using namespace Qix;
using namespace Qt::StringLiterals;

TEST(DefaultDictionary, a_fresh_dictionary_has_no_values)
{
    DefaultDictionary d;
    EXPECT_EQ(d.count(), 0);
    EXPECT_FALSE(d.hasKey(u"k"_s));
    EXPECT_FALSE(d.value(u"k"_s).has_value());
    EXPECT_FALSE(d.defaultValue(u"k"_s).has_value());
}

TEST(DefaultDictionary, defaults_stand_behind_own_entries_and_are_never_listed)
{
    DefaultDictionary d;
    d.setDefault(u"k"_s, 1);
    EXPECT_EQ(d.value(u"k"_s), QVariant(1));
    EXPECT_FALSE(d.hasKey(u"k"_s));
    EXPECT_EQ(d.count(), 0);
    EXPECT_TRUE(d.keys().isEmpty());
    EXPECT_TRUE(d.values().isEmpty());
    EXPECT_EQ(d.begin(), d.end());
    EXPECT_EQ(d.lookup(u"k"_s, 2), QVariant(2)) << "lookup never gives a default";

    // The capital K meets the default stored under k, so the own 3 hides the default 1.
    d.setValue(u"K"_s, 3);
    EXPECT_EQ(d.value(u"k"_s), QVariant(3));
    EXPECT_EQ(d.count(), 1);
    EXPECT_EQ(d.clone().count(), 1);
    EXPECT_FALSE(DefaultDictionary().value(u"k"_s)) << "defaults belong to one object";

    EXPECT_TRUE(d.remove(u"k"_s));
    EXPECT_EQ(d.value(u"k"_s), QVariant(1));
    d.setValue(u"k"_s, 3);
    d.removeAll();
    EXPECT_EQ(d.value(u"k"_s), QVariant(1));
}

TEST(DefaultDictionary, the_default_of_a_key_with_only_an_own_value_is_missing)
{
    DefaultDictionary d;
    d.setValue(u"k"_s, 3);
    EXPECT_EQ(d.value(u"k"_s), QVariant(3));
    EXPECT_FALSE(d.defaultValue(u"k"_s).has_value());
}

TEST(DefaultDictionary, the_create_handler_runs_once_before_the_first_default_is_used)
{
    DefaultDictionary d;
    int runs = 0;
    d.setCreateDefaultsHandler([&runs](Dictionary &defaults) {
        ++runs;
        defaults.setValue(u"format"_s, u"[x]"_s);
        defaults.setValue(u"fps"_s, 1);
    });
    EXPECT_TRUE(d.hasCreateDefaultsHandler());
    EXPECT_EQ(runs, 0);
    // The handler must fill the defaults first: it stores 1 for fps, then 30 replaces it. In the
    // other order the 30 would be lost.
    d.setDefault(u"fps"_s, 30);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(d.value(u"FORMAT"_s), QVariant(u"[x]"_s));
    EXPECT_EQ(d.value(u"fps"_s), QVariant(30)) << "the handler ran before the default was stored";
    EXPECT_FALSE(d.value(u"none"_s));
    EXPECT_EQ(runs, 1);
}

TEST(Dictionary, keys_ignore_letter_case_and_keep_their_first_spelling_and_order)
{
    Dictionary d{{u"b"_s, 1}, {u"Alpha"_s, 2}, {u"c"_s, 3}};
    d.setValue(u"ALPHA"_s, 4);
    EXPECT_EQ(d.keys(), (QStringList{u"b"_s, u"Alpha"_s, u"c"_s}));
    EXPECT_EQ(d.lookup(u"alpha"_s, {}), QVariant(4));
    // Removing b moves Alpha from position 1 to 0 and c from 2 to 1, so the lookups below need the
    // shifted positions.
    EXPECT_TRUE(d.remove(u"B"_s));
    EXPECT_FALSE(d.remove(u"b"_s));
    EXPECT_EQ(d.key(0), u"Alpha"_s);
    EXPECT_EQ(d.value(u"c"_s), QVariant(3)) << "positions are kept right after a removal";
    EXPECT_TRUE(d.key(5).isEmpty());
}
