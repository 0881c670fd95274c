/*
 * Checks the reading of textual form resources: the tests feed small resources to
 * CreateComponentFromResource or ReadComponentResource and inspect the component tree or the error
 * that comes out. The fixture registers the classes named in the texts, clears the shared log of
 * Loaded calls and compares the count of living components before and after each test. Load hands
 * the root to the test, and the root frees the components it owns. Expected failures sit in a
 * table and go through ExpectResourceError, which compares kind, resource, line and token.
 */
#include "platform/classes/FormResources.h"

#include "platform/classes/ResourceError.h"
#include "platform/core/CodePage.h"
#include "platform/rtti/PropAccess.h"
#include "tests/platform/classes/ResourceTestClasses.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace plat;
using namespace restest;

namespace {

class ResourceReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reader finds classes such as TTestForm by the name in the text, so they must be
        // registered before a test loads anything.
        RegisterTestClasses();
        g_loadedLog.clear();
        m_liveBefore = g_live;
    }

    // Runs after the locals of the test body are destroyed. Forms held there are gone by now, so a
    // difference in the count means that a component was never freed.
    void TearDown() override { EXPECT_EQ(g_live, m_liveBefore) << "components left alive"; }

    // Reads the text as a resource called "Test.dfm", the name the error cases expect back, and
    // gives the root no owner, so the returned pointer is what keeps it alive. A reader error
    // passes through to the caller.
    std::unique_ptr<TTestForm> Load(const std::string& text)
    {
        std::unique_ptr<TComponent> root(CreateComponentFromResource(text, "Test.dfm", nullptr));
        auto* form = dynamic_cast<TTestForm*>(root.get());
        EXPECT_NE(form, nullptr);
        // Ownership moves from the base pointer to the typed one; without the release both would
        // delete the same form.
        root.release();
        return std::unique_ptr<TTestForm>(form);
    }

    // Looks the name up among the components the root owns. Nested objects are found as well,
    // because they belong to the root too. The result is null when the name is absent or the
    // component is of another class.
    TTestControl* Control(TComponent& root, const char* name)
    {
        return dynamic_cast<TTestControl*>(root.FindComponent(name));
    }

    // A baseline taken in SetUp, so a test is judged by its own components and not by what existed
    // before it.
    int m_liveBefore = 0;
};

// The process code page for one test, through a machine store of its own.
class CodePageScope {
public:
    // Writes a store file that holds nothing but the ACP value, points the environment variable at
    // it and drops the cached code page, so the next query reads the new number.
    explicit CodePageScope(int codePage)
    {
        m_path = std::filesystem::temp_directory_path() / ("rtti_store_" + std::to_string(::getpid()) + ".ini");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the code page is looked up again.
        std::ofstream(m_path) << "[SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage]\nACP=" << codePage << "\n";
        const char* old = std::getenv("QVX_MACHINE_STORE");
        m_old = old ? old : "";
        m_hadOld = old != nullptr;
        ::setenv("QVX_MACHINE_STORE", m_path.c_str(), 1);
        ResetAnsiCodePage();
    }
    // Puts the environment back first and resets the cache afterwards; in the other order a lookup
    // in between could cache this scope's page again.
    ~CodePageScope()
    {
        if (m_hadOld)
            ::setenv("QVX_MACHINE_STORE", m_old.c_str(), 1);
        else
            ::unsetenv("QVX_MACHINE_STORE");
        ResetAnsiCodePage();
        std::filesystem::remove(m_path);
    }

private:
    std::filesystem::path m_path;
    std::string m_old;
    // Kept apart from m_old because a variable set to an empty string and one not set at all must
    // be restored differently.
    bool m_hadOld = false;
};

} // namespace

// One resource holds the value forms side by side: joined strings and character codes, numbers,
// identifiers, sets, lists, collections and binary data. The second control covers the empty and
// unusual ones, such as an empty list, an empty set, a whole number for a float and a plain number
// where an identifier is possible.
TEST_F(ResourceReaderTest, ReadsEveryValueForm)
{
    auto form = Load(R"(object frmMain: TTestForm
  Caption = 'It''s ' +
    'joined'#13#10'x'
  object btnOK: TTestControl
    Left = -12
    Ratio = 1.5E2
    Enabled = False
    Accel = 'K'
    Tint = tnBlue
    Kind = ckFancy
    Kinds = [ckPlain, ckFancy]
    Font.Name = 'Tahoma'
    Font.Charset = 134
    Font.Height = $10
    Items.Strings = (
      'first'
      'second'#9'tab')
    Panels = <
      item
        Text = 'ready'
        Width = 120
      end
      item
      end>
    Glyph.Data = {
      0A0B0c
      FF}
    Glyph.Names = ('a' + 'b' 12 ckBold)
  end
  object lblEmpty: TTestControl
    Items = ()
    Kinds = []
    Ratio = 3
    Tint = 65280
  end
end
)");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Name(), "frmMain");
    EXPECT_EQ(form->Caption, "It's joined\r\nx");
    // The text spells the name btnOK, so this lookup also proves that names are compared without
    // regard to case.
    TTestControl* ok = Control(*form, "BTNOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Owner(), form.get());
    EXPECT_EQ(ok->ParentComponent, form.get());
    EXPECT_EQ(ok->Left, -12);
    EXPECT_DOUBLE_EQ(ok->Ratio, 150.0);
    EXPECT_FALSE(ok->Enabled);
    EXPECT_EQ(ok->Accel, 'K');
    // The identifier tnBlue is translated through the constants registered by TintType.
    EXPECT_EQ(ok->Tint, 0xFF0000);
    EXPECT_EQ(ok->Kind, TKind::ckFancy);
    EXPECT_EQ(ok->Kinds, (TKinds{TKind::ckPlain, TKind::ckFancy}));
    EXPECT_EQ(ok->Font()->Name, "Tahoma");
    EXPECT_EQ(ok->Font()->Charset, 134);
    // A dollar sign starts a hexadecimal number: $10 is 16.
    EXPECT_EQ(ok->Font()->Height, 16);
    EXPECT_EQ(ok->Items()->Lines(), (std::vector<std::string>{"first", "second\ttab"}));
    ASSERT_EQ(ok->Panels()->Count(), 2);
    auto* panel = static_cast<TTestPanel*>(ok->Panels()->Items(0));
    EXPECT_EQ(panel->Text, "ready");
    EXPECT_EQ(panel->Width, 120);
    // The second item in the text is empty, so its Width keeps the initial 50.
    EXPECT_EQ(static_cast<TTestPanel*>(ok->Panels()->Items(1))->Width, 50);
    // Digits are taken in pairs, in either letter case, and a line break between pairs does not
    // matter: 0A0B0c gives three bytes and FF the fourth.
    EXPECT_EQ(ok->Glyph()->Data, (std::vector<std::uint8_t>{0x0A, 0x0B, 0x0C, 0xFF}));
    // The plus sign joins 'a' and 'b' into one entry, while the number and the identifier arrive
    // as their text, which makes three entries.
    EXPECT_EQ(ok->Glyph()->Names, (std::vector<std::string>{"ab", "12", "ckBold"}));

    TTestControl* empty = Control(*form, "lblEmpty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->Items()->IsEmpty());
    EXPECT_TRUE(empty->Kinds.IsEmpty());
    EXPECT_DOUBLE_EQ(empty->Ratio, 3.0);
    EXPECT_EQ(empty->Tint, 65280);
    EXPECT_EQ(form->ComponentCount(), 2);
}

TEST_F(ResourceReaderTest, NonAsciiTextBecomesAnsiCodePage)
{
    // Must be in force before Load, because the text is converted while it is read.
    CodePageScope gb(936);
    // "设置" as UTF-8 in quotes and as UTF-16 codes; GB bytes C9 E8 D6 C3.
    auto form = Load("object f: TTestForm\n  Caption = '设置' + #35774#32622\nend\n");
    EXPECT_EQ(form->Caption, "\xC9\xE8\xD6\xC3\xC9\xE8\xD6\xC3");
}

// Handler names in the text are looked up among the methods published by the root's class, here
// TTestForm, and not those of the control that raises the event.
TEST_F(ResourceReaderTest, EventsBindToPublishedMethodsOfTheRoot)
{
    auto form = Load(R"(object frmMain: TTestForm
  object btnOK: TTestControl
    OnClick = btnokclick
    OnMeasure = FormMeasure
  end
  object btnNone: TTestControl
    OnClick = nil
  end
end
)");
    TTestControl* ok = Control(*form, "btnOK");
    ok->OnClick(ok);
    EXPECT_EQ(form->Clicks, 1);
    EXPECT_EQ(form->LastSender, ok);
    // The text says btnokclick; the name that comes back is the declared spelling, so the match
    // ignores case and the binding refers to the published method itself.
    EXPECT_EQ(MethodName(GetMethodProp(*ok, "OnClick")), "btnOKClick");
    int size = 0;
    // The handler gets size by reference, so 99 arriving here proves that the argument passes
    // through the event in both directions.
    ok->OnMeasure(ok, size);
    EXPECT_EQ(size, 99);
    EXPECT_FALSE(Control(*form, "btnNone")->OnClick.Assigned());
}

// The control named first refers to later before that exists, so the reader has to keep such names
// and look them up when the tree is complete. A path may also begin with the root's own name,
// again in any letter case.
TEST_F(ResourceReaderTest, ReferencesResolveAfterTheWholeTree)
{
    auto form = Load(R"(object frmMain: TTestForm
  object first: TTestControl
    Buddy = later
  end
  object later: TTestControl
    Buddy = FRMMAIN.first
    object inner: TTestControl
      Buddy = nil
    end
  end
end
)");
    TTestControl* first = Control(*form, "first");
    TTestControl* later = Control(*form, "later");
    EXPECT_EQ(first->Buddy, later);
    EXPECT_EQ(later->Buddy, first);
    // Nested objects belong to the root; their parent is the enclosing one.
    TTestControl* inner = Control(*form, "inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->ParentComponent, later);
    EXPECT_EQ(inner->Buddy, nullptr);
    // SetBuddy asked later to announce its end to first, whose Notification then clears the
    // pointer. Without that, Buddy would point to freed memory.
    delete later;
    EXPECT_EQ(first->Buddy, nullptr);
}

// In the log the marks in parentheses stand for the root, a and b, in that order. Thus a(-LL)
// means that frmMain has finished while a and b still load; a counts as loading because it logs
// before the inherited Loaded clears its state.
TEST_F(ResourceReaderTest, EverythingStaysLoadingUntilTheEndThenLoadedInOrder)
{
    auto form = Load(R"(object frmMain: TTestForm
  object a: TTestControl
  end
  object b: TTestControl
  end
end
)");
    // Root first, then in reading order; when each runs, the later ones still load.
    EXPECT_EQ(g_loadedLog, (std::vector<std::string>{"frmMain(LLL)", "a(-LL)", "b(--L)"}));
    for (int i = 0; i < form->ComponentCount(); ++i) {
        EXPECT_TRUE(form->Components(i)->ComponentState().IsEmpty());
    }
}

TEST_F(ResourceReaderTest, SecondRootOfTheSameNameGetsItsOwn)
{
    // Declared before the two pointers so that it is destroyed after them; an owner that went
    // first would free components the pointers still hold.
    TTestForm owner(nullptr);
    std::string text = "object frmMain: TTestForm\nend\n";
    std::unique_ptr<TComponent> one(CreateComponentFromResource(text, "Test.dfm", &owner));
    std::unique_ptr<TComponent> two(CreateComponentFromResource(text, "Test.dfm", &owner));
    EXPECT_EQ(one->Name(), "frmMain");
    // The name is already taken within the owner, so the second root gets a numbered suffix
    // instead of failing.
    EXPECT_EQ(two->Name(), "frmMain_1");
}

namespace {

// One faulty text with the error it must raise. Every text is read under the resource name
// "Test.dfm", so that name is not part of the entry.
struct ErrorCase {
    const char* Title;
    const char* Text;
    TResourceErrorKind Kind;
    // Counted from 1.
    int Line;
    // The offending piece as the error reports it: strings keep their quotes, and property paths
    // are given whole, as in Font.Nme.
    const char* Token;
};

const ErrorCase kErrorCases[] = {
    {"missing end", "object f: TTestForm\n  Caption = 'x'\n", TResourceErrorKind::Syntax, 3, "end of resource"},
    {"stray character", "object f: TTestForm\n  Caption ; 'x'\nend\n", TResourceErrorKind::Syntax, 2, ";"},
    {"missing equals", "object f: TTestForm\n  Caption 'x'\nend\n", TResourceErrorKind::Syntax, 2, "'x'"},
    {"unterminated string", "object f: TTestForm\n  Caption = 'abc\nend\n", TResourceErrorKind::Syntax, 2, "'abc"},
    {"odd binary", "object f: TTestForm\n  object c: TTestControl\n    Glyph.Data = {ABC}\n  end\nend\n",
     TResourceErrorKind::Syntax, 3, "{"},
    {"bad binary digit", "object f: TTestForm\n  object c: TTestControl\n    Glyph.Data = {AB\n   XY}\n  end\nend\n",
     TResourceErrorKind::Syntax, 4, "X"},
    {"float out of range", "object f: TTestForm\n  object c: TTestControl\n    Ratio = 1E999\n  end\nend\n",
     TResourceErrorKind::Syntax, 3, "1E999"},
    {"text after the root", "object f: TTestForm\nend\nobject", TResourceErrorKind::Syntax, 3, "object"},
    {"unknown class", "object f: TTestForm\n  object c: TNoSuchButton\n  end\nend\n",
     TResourceErrorKind::UnknownClass, 2, "TNoSuchButton"},
    {"unknown property", "object f: TTestForm\n  object c: TTestControl\n    Captoin = 'x'\n  end\nend\n",
     TResourceErrorKind::UnknownProperty, 3, "Captoin"},
    {"unknown sub-property", "object f: TTestForm\n  object c: TTestControl\n\n    Font.Nme = 'x'\n  end\nend\n",
     TResourceErrorKind::UnknownProperty, 4, "Font.Nme"},
    {"path through a non-object", "object f: TTestForm\n  object c: TTestControl\n    Left.X = 1\n  end\nend\n",
     TResourceErrorKind::UnknownProperty, 3, "Left.X"},
    {"unknown method", "object f: TTestForm\n  object c: TTestControl\n    OnClick = btnGoneClick\n  end\nend\n",
     TResourceErrorKind::UnknownMethod, 3, "btnGoneClick"},
    {"method of the wrong kind", "object f: TTestForm\n  object c: TTestControl\n    OnClick = FormMeasure\n  end\nend\n",
     TResourceErrorKind::BadValue, 3, "FormMeasure"},
    {"text for an integer", "object f: TTestForm\n  object c: TTestControl\n    Left = 'ten'\n  end\nend\n",
     TResourceErrorKind::BadValue, 3, "'ten'"},
    {"unknown identifier", "object f: TTestForm\n  object c: TTestControl\n    Tint = tnGreen\n  end\nend\n",
     TResourceErrorKind::BadValue, 3, "tnGreen"},
    {"unknown enumeration member", "object f: TTestForm\n  object c: TTestControl\n    Kind = ckHuge\n  end\nend\n",
     TResourceErrorKind::BadValue, 3, "ckHuge"},
    {"unknown set member", "object f: TTestForm\n  object c: TTestControl\n    Kinds = [ckBold,\n ckHuge]\n  end\nend\n",
     TResourceErrorKind::BadValue, 3, "ckHuge"},
    {"setter refuses", "object f: TTestForm\n  object c: TTestControl\n    Locked = 'x'\n  end\nend\n",
     TResourceErrorKind::BadValue, 3, "'x'"},
    {"binary for a list", "object f: TTestForm\n  object c: TTestControl\n    Glyph.Names = {00}\n  end\nend\n",
     TResourceErrorKind::BadValue, 3, "{"},
    {"defined property refuses", "object f: TTestForm\n  object c: TTestControl\n    Glyph.Data = {00}\n  end\nend\n",
     TResourceErrorKind::BadValue, 3, "{"},
    {"duplicate name", "object f: TTestForm\n  object c: TTestControl\n  end\n  object C: TTestControl\n  end\nend\n",
     TResourceErrorKind::BadValue, 4, "C"},
    {"invalid name", "object f: TTestForm\n  object 9c: TTestControl\n  end\nend\n", TResourceErrorKind::Syntax, 2, "9"},
    {"missing ancestor", "object f: TTestForm\n  inherited btnGone: TTestControl\n  end\nend\n",
     TResourceErrorKind::UnknownComponent, 2, "btnGone"},
    {"unresolved reference", "object f: TTestForm\n  object c: TTestControl\n    Buddy = nobody\n  end\nend\n",
     TResourceErrorKind::UnresolvedReference, 3, "nobody"},
    {"reference of the wrong class", "object f: TTestForm\n  object c: TTestControl\n    Buddy = f\n  end\nend\n",
     TResourceErrorKind::BadValue, 3, "f"},
};

} // namespace

TEST_F(ResourceReaderTest, ErrorsNameResourceLineAndTokenAndLeaveNothingBehind)
{
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.Title);
        // The read throws before Load has a root to hold, so freeing a half-built tree is up to
        // the reader; the count below checks that after each case.
        ExpectResourceError([&] { Load(c.Text); }, c.Kind, "Test.dfm", c.Line, c.Token);
        EXPECT_EQ(g_live, m_liveBefore);
    }
}

// Here the root belongs to the caller. A failed read must remove the components it added but leave
// the root, and whatever the root owned before, in place.
TEST_F(ResourceReaderTest, FailedReadIntoAnExistingRootFreesWhatItCreated)
{
    TTestForm form(nullptr);
    auto* kept = new TTestControl(&form);
    kept->SetName("kept");
    // Taken after form and kept exist, so the comparison covers just the components a and b, both
    // created before the bad value of Left is met.
    int live = g_live;
    EXPECT_THROW(ReadComponentResource(form,
                                       "object f: TTestForm\n  object a: TTestControl\n    object b: TTestControl\n"
                                       "      Left = x\n    end\n  end\nend\n",
                                       "Existing.dfm"),
                 EResourceError);
    EXPECT_EQ(g_live, live);
    ASSERT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Components(0), kept);
    // The root lives on, so a state left set by the failed read would make it look as if it were
    // still loading.
    EXPECT_FALSE(form.HasState(csLoading));
    EXPECT_FALSE(form.HasState(csReading));
    EXPECT_TRUE(g_loadedLog.empty());

    ExpectResourceError([&] { ReadComponentResource(form, "\nobject f: TTestControl\nend\n", "Other.dfm"); },
                        TResourceErrorKind::UnknownClass, "Other.dfm", 2, "TTestControl");
}

TEST_F(ResourceReaderTest, DeepNestingIsRefusedNotOverflowed)
{
    std::string text = "object f: TTestForm\n  object c: TTestControl\n    Items = ";
    text += std::string(1000, '(') + "\nend\n";
    ExpectResourceError([&] { Load(text); }, TResourceErrorKind::Syntax, "Test.dfm", 3, "(");
}

TEST_F(ResourceReaderTest, CharacterCodesAndPositions)
{
    auto form = Load("object f: TTestForm\n  Caption = #$41#66'c'#13\n  object b: TTestControl\n  end\n"
                     "  object a: TTestControl [0]\n  end\nend\n");
    // $41 is 65, the letter A, and 66 is B; codes and quoted text may follow each other without a
    // plus sign.
    EXPECT_EQ(form->Caption, "ABc\r");
    // The [0] after the class puts a at the front, although b was read first.
    EXPECT_EQ(form->Components(0)->Name(), "a");
    EXPECT_EQ(form->Components(1)->Name(), "b");
}
