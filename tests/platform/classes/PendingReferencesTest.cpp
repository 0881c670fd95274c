/*
 * Checks references from a form to a component of a module that is created later. Reading the form
 * leaves such a reference null and pending, and reading the module with that form as owner fills
 * it in; RequireResolvedReferences throws while one is still open. The fixture compares the number
 * of live components before and after, so a leak fails the test.
 */
#include "platform/classes/PendingReferences.h"

#include "platform/classes/FormResources.h"
#include "platform/classes/ResourceError.h"
#include "tests/platform/classes/ResourceTestClasses.h"

#include <gtest/gtest.h>

#include <memory>

using namespace plat;
using namespace restest;

namespace {

constexpr const char* kForm = R"(object frmMain: TTestForm
  object edit: TTestControl
    Buddy = dmSecond.target
  end
end
)";

constexpr const char* kModule = R"(object dmSecond: TTestForm
  object target: TTestControl
  end
end
)";

// A form whose control names a component of a module the form creates later.
class PendingReferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestClasses();
        m_liveBefore = g_live;
    }

    void TearDown() override { EXPECT_EQ(g_live, m_liveBefore) << "components left alive"; }

    // No owner is given, so the unique_ptr has to free the form.
    static std::unique_ptr<TComponent> Form() { return std::unique_ptr<TComponent>(CreateComponentFromResource(kForm, "Form.dfm", nullptr)); }
    // The form owns the module, which ties the module to this form's references and frees it along
    // with the form.
    static TComponent& ModuleOf(TComponent& form) { return *CreateComponentFromResource(kModule, "Module.dfm", &form); }
    static TTestControl* Buddy(TComponent& form) { return dynamic_cast<TTestControl&>(*form.FindComponent("edit")).Buddy; }

    int m_liveBefore = 0;
};

TEST_F(PendingReferencesTest, ReferenceIntoALaterModuleResolvesWhenTheModuleIsRead)
{
    auto form = Form();
    EXPECT_EQ(Buddy(*form), nullptr);
    try {
        RequireResolvedReferences(*form);
        FAIL() << "a reference to a module not yet there passed";
    } catch (const EResourceError& error) {
        EXPECT_EQ(error.Kind(), TResourceErrorKind::UnresolvedReference);
        EXPECT_EQ(error.Resource(), "Form.dfm");
        EXPECT_EQ(error.Line(), 3);
        EXPECT_EQ(error.Token(), "dmSecond.target");
    }
    TComponent& module = ModuleOf(*form);
    EXPECT_EQ(Buddy(*form), module.FindComponent("target"));
    RequireResolvedReferences(*form);
}

TEST_F(PendingReferencesTest, EachFormGetsItsOwnModulesComponent)
{
    auto one = Form();
    auto two = Form();
    // The modules are read in the opposite order to the forms. Both are named dmSecond, so
    // matching by name or by age alone would give one form the other's component.
    TComponent& second = ModuleOf(*two);
    TComponent& first = ModuleOf(*one);
    EXPECT_EQ(Buddy(*one), first.FindComponent("target"));
    EXPECT_EQ(Buddy(*two), second.FindComponent("target"));
}

TEST_F(PendingReferencesTest, FreedFormForgetsItsPendingReferences)
{
    // The form is freed while its reference is still pending.
    Form().reset();
    auto other = Form();
    ModuleOf(*other); // resolving must not touch the freed form
    EXPECT_NE(Buddy(*other), nullptr);
}

TEST_F(PendingReferencesTest, UnknownNamesOfTheResourceItselfStillFailAtOnce)
{
    // Neither name can wait for a later module: nobody has no module part, and edit is already a
    // component of this form.
    const char* texts[] = {
        "object frmMain: TTestForm\n  object edit: TTestControl\n    Buddy = nobody\n  end\nend\n",
        "object frmMain: TTestForm\n  object edit: TTestControl\n    Buddy = edit.nothing\n  end\nend\n",
    };
    for (const char* text : texts) {
        try {
            std::unique_ptr<TComponent> form(CreateComponentFromResource(text, "Form.dfm", nullptr));
            ADD_FAILURE() << text << ": accepted";
        } catch (const EResourceError& error) {
            EXPECT_EQ(error.Kind(), TResourceErrorKind::UnresolvedReference) << text;
        }
    }
}

} // namespace
