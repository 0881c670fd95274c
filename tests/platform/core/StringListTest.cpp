/*
 * Checks TStringList as an indexed list, as a set of name=value lines, as text with line breaks
 * and as a source of change notices. Lookups by text or name ignore case. Index faults raise
 * EListError, while failed searches return -1 or an empty string.
 */
#include "platform/core/StringList.h"

#include "platform/core/Exception.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(StringList, EditingAndBounds)
{
    TStringList list;
    EXPECT_EQ(list.Add("b"), 0);
    list.Insert(0, "a");
    // An index equal to the count appends, here 2 in a list of two; 3 in a list of two throws
    // below.
    list.Insert(2, "c");
    list.Put(1, "B");
    EXPECT_EQ(list.Join(","), "a,B,c");
    list.Delete(0);
    EXPECT_EQ(list[0], "B");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_THROW(list.Strings(2), EListError);
    EXPECT_THROW(list.Insert(3, "x"), EListError);
    EXPECT_THROW(list.Delete(-1), EListError);
    try {
        list.Put(7, "x");
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (7)");
    }
    EXPECT_EQ(list.IndexOf("c"), 1);
    EXPECT_EQ(list.IndexOf("b"), 0);
    EXPECT_EQ(list.IndexOf("z"), -1);

    TStringList names {"beta", "Alpha", "alpha", "B"};
    names.Sort();
    // The order ignores case; by byte values B would come before alpha.
    EXPECT_EQ(names.Join(","), "Alpha,alpha,B,beta");
}

TEST(StringList, NamesAndValues)
{
    TStringList list {"SYS001=1", "sys002=/", "plain line", "Empty=", "a=b=c"};
    EXPECT_EQ(list.Values("SYS002"), "/");
    EXPECT_EQ(list.Values("empty"), "");
    EXPECT_EQ(list.Values("plain line"), "");
    // A line splits at its first equals sign, so a=b=c has the name a and the value b=c.
    EXPECT_EQ(list.Values("A"), "b=c");
    EXPECT_EQ(list.IndexOfName("Sys001"), 0);
    EXPECT_EQ(list.IndexOfName("plain line"), -1);
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.ValueFromIndex(4), "b=c");
    EXPECT_EQ(list.Names(4), "a");

    list.SetValues("SYS001", "3");
    EXPECT_EQ(list[0], "SYS001=3");
    list.SetValues("NEW", "x");
    EXPECT_EQ(list[list.Count() - 1], "NEW=x");
    // Setting an empty value removes the line, even though a line such as Empty= may exist.
    list.SetValues("sys002", "");
    EXPECT_EQ(list.IndexOfName("SYS002"), -1);
}

TEST(StringList, TextUsesCrLf)
{
    TStringList list;
    // The three kinds of line break may be mixed, and the final one doesn't open a fifth line.
    list.SetText("one\r\ntwo\nthree\rfour\r\n");
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list[2], "three");
    EXPECT_EQ(list.Text(), "one\r\ntwo\r\nthree\r\nfour\r\n");
    list.SetText("a\n\nb");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list[1], "");
    list.SetText("");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Text(), "");
}

TEST(StringList, OnChangeAndUpdates)
{
    TStringList list;
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    list.Add("a");
    list.SetValues("k", "v");
    EXPECT_EQ(changes, 2);
    list.BeginUpdate();
    list.Add("b");
    list.Add("c");
    // Updates nest: the inner EndUpdate stays silent, and the outer one reports the three edits as
    // a single change.
    list.BeginUpdate();
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(changes, 2);
    list.EndUpdate();
    EXPECT_EQ(changes, 3);

    TStringList copy = list;
    EXPECT_TRUE(copy == list);
    // A copy takes the strings but not the handler, so editing the copy doesn't notify the owner
    // of the first list.
    EXPECT_FALSE(copy.OnChange);
    copy.Add("d");
    EXPECT_FALSE(copy == list);
    list.Assign(copy);
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(copy == list);
    // The source is also the target; the call must add the original lines once instead of chasing
    // its own growing end.
    list.AddStrings(list);
    EXPECT_EQ(list.Count(), 2 * copy.Count());
}
