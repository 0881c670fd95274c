/*
 * Checks how a form is built from the resources of its class and its ancestors, and how inline
 * frames bring in their own. InitInheritedComponent applies the registered texts from the most
 * basic class above the stop class to the form's own, and an error undoes what was created. The
 * handlers add different amounts to Clicks, 1 for btnOKClick, 10 for BaseClick and 100 for
 * FrameClick, so the count shows which one ran and on which object.
 */
#include "platform/classes/FormResources.h"

#include "platform/classes/ResourceError.h"
#include "tests/platform/classes/ResourceTestClasses.h"

#include <gtest/gtest.h>

using namespace plat;
using namespace restest;

namespace {

constexpr const char* kBase = R"(object BaseForm: TTestBaseForm
  Caption = 'Base'
  object btnOK: TTestControl
    Caption = 'OK'
    Left = 10
    OnClick = BaseClick
  end
  object btnCancel: TTestControl
    Caption = 'Cancel'
  end
end
)";

// The word inherited changes a component that the base level created, while object creates one.
// Buddy names chkExtra before it is declared, so the reference cannot be resolved at the point
// where it is read.
constexpr const char* kDerived = R"(inherited DerivedForm: TTestDerivedForm
  Caption = 'Derived'
  inherited btnOK: TTestControl
    Left = 20
    OnClick = btnOKClick
    Buddy = chkExtra
  end
  object chkExtra: TTestControl
    Caption = 'Extra'
  end
end
)";

constexpr const char* kFrame = R"(object PickFrame: TTestFrame
  object btnPick: TTestControl
    Caption = 'Pick'
    OnClick = FrameClick
  end
  object btnClear: TTestControl
    Caption = 'Clear'
  end
end
)";

class ResourceInheritanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestClasses();
        // Registered anew for each test because some of them replace or remove the derived text.
        RegisterFormResource("TTestBaseForm", "forms/Base.dfm", kBase);
        RegisterFormResource("TTestDerivedForm", "forms/Derived.dfm", kDerived);
        RegisterFormResource("TTestFrame", "forms/Frame.dfm", kFrame);
        g_loadedLog.clear();
        m_liveBefore = g_live;
    }

    void TearDown() override
    {
        UnregisterFormResource("TTestBaseForm");
        // The stop class test has already removed this entry, so a name that is no longer
        // registered must be accepted here.
        UnregisterFormResource("TTestDerivedForm");
        UnregisterFormResource("TTestFrame");
        // The forms are locals of the tests and are gone by now, so the count must be back where
        // it started.
        EXPECT_EQ(g_live, m_liveBefore);
    }

    int m_liveBefore = 0;
};

// Gives null for an unknown name or a component of another type. A frame's controls are looked up
// in the frame, not in its host.
TTestControl* Control(const TComponent& owner, const char* name)
{
    return dynamic_cast<TTestControl*>(owner.FindComponent(name));
}

} // namespace

TEST_F(ResourceInheritanceTest, AppliesResourcesFromTheMostBasicClassUp)
{
    TTestDerivedForm form(nullptr);
    ASSERT_TRUE(InitInheritedComponent(form, TComponent::StaticClass()));
    EXPECT_EQ(form.Name(), "DerivedForm");
    EXPECT_EQ(form.Caption, "Derived");
    ASSERT_EQ(form.ComponentCount(), 3);
    TTestControl* ok = Control(form, "btnOK");
    // Caption comes from the base text, which the derived one leaves alone, while Left goes from
    // 10 to 20. A total of three components means that the inherited btnOK was reused, not created
    // again.
    EXPECT_EQ(ok->Caption, "OK");
    EXPECT_EQ(ok->Left, 20);
    EXPECT_EQ(ok->Buddy, Control(form, "chkExtra"));
    ok->OnClick(ok);
    // A count of 1 shows that btnOKClick replaced BaseClick; running both would give 11.
    EXPECT_EQ(form.Clicks, 1);
    // One Loaded per component, after both levels, in the order first read.
    EXPECT_EQ(g_loadedLog, (std::vector<std::string>{"DerivedForm(LLLL)", "btnOK(-LLL)", "btnCancel(--LL)",
                                                      "chkExtra(---L)"}));
}

TEST_F(ResourceInheritanceTest, StopClassAndClassesWithoutResources)
{
    // The stop class and everything below it are skipped.
    TTestDerivedForm skipped(nullptr);
    // With the form's own class as stop class no resource is applied, and the false result says
    // so.
    EXPECT_FALSE(InitInheritedComponent(skipped, TTestDerivedForm::StaticClass()));
    EXPECT_EQ(skipped.ComponentCount(), 0);

    // A class without a resource of its own gets its ancestors' resources.
    UnregisterFormResource("TTestDerivedForm");
    TTestDerivedForm form(nullptr);
    ASSERT_TRUE(InitInheritedComponent(form, TComponent::StaticClass()));
    EXPECT_EQ(form.Name(), "BaseForm");
    EXPECT_EQ(form.Caption, "Base");
    EXPECT_EQ(Control(form, "btnOK")->Left, 10);
    // The derived text that rebinds the event is gone, so BaseClick runs and adds 10.
    Control(form, "btnOK")->OnClick(nullptr);
    EXPECT_EQ(form.Clicks, 10);

    TTestForm plain(nullptr);
    EXPECT_FALSE(InitInheritedComponent(plain, TComponent::StaticClass()));
}

TEST_F(ResourceInheritanceTest, InheritedObjectWithoutAncestorFailsAndUndoesBothLevels)
{
    TTestDerivedForm form(nullptr);
    ExpectResourceError([&] { InitInheritedComponent(form, TTestBaseForm::StaticClass()); },
                        TResourceErrorKind::UnknownComponent, "forms/Derived.dfm", 3, "btnOK");
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_FALSE(form.HasState(csLoading));
}

TEST_F(ResourceInheritanceTest, DerivedErrorFreesTheBaseLevelToo)
{
    // Registering the class again replaces its text. The base level has already been read when the
    // string given for Left fails, so btnOK and btnCancel must be freed too, and no Loaded may
    // have run.
    RegisterFormResource("TTestDerivedForm", "forms/Derived.dfm",
                         "inherited DerivedForm: TTestDerivedForm\n  inherited btnOK: TTestControl\n"
                         "    Left = 'x'\n  end\nend\n");
    TTestDerivedForm form(nullptr);
    EXPECT_THROW(InitInheritedComponent(form, TComponent::StaticClass()), EResourceError);
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_TRUE(g_loadedLog.empty());
}

TEST_F(ResourceInheritanceTest, InlineFramesReadTheirOwnResourceFirst)
{
    // The frame is filled from its own resource first; the host's text then changes btnClear, and
    // other refers into the frame by a dotted path.
    std::unique_ptr<TComponent> root(CreateComponentFromResource(R"(object frmHost: TTestForm
  inline Picker: TTestFrame
    Caption = 'Framed'
    inherited btnClear: TTestControl
      Caption = 'Empty'
      OnClick = btnOKClick
    end
  end
  object other: TTestControl
    Buddy = Picker.btnPick
  end
end
)",
                                                                 "Host.dfm", nullptr));
    auto& host = dynamic_cast<TTestForm&>(*root);
    auto* frame = dynamic_cast<TTestFrame*>(host.FindComponent("Picker"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->HasState(csInline));
    EXPECT_EQ(frame->Caption, "Framed");
    // Two, not three: the inherited btnClear changes the frame's button instead of adding one.
    ASSERT_EQ(frame->ComponentCount(), 2);
    TTestControl* pick = Control(*frame, "btnPick");
    TTestControl* clear = Control(*frame, "btnClear");
    EXPECT_EQ(pick->Caption, "Pick");
    EXPECT_EQ(clear->Caption, "Empty");
    EXPECT_EQ(Control(host, "other")->Buddy, pick);
    // The frame's own events bind to the frame, the host's settings to the host.
    pick->OnClick(pick);
    EXPECT_EQ(frame->Clicks, 100);
    // btnClear belongs to the frame but got its handler from the host's text, so this click counts
    // on the host.
    clear->OnClick(clear);
    EXPECT_EQ(host.Clicks, 1);
}
