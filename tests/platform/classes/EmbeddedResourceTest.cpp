/*
 * Checks that a form text built into the program can be found by class name and read into a live
 * form; the test classes and the resource must be registered first.
 */
#include "platform/classes/FormResources.h"

#include "tests/platform/classes/ResourceTestClasses.h"

#include <gtest/gtest.h>

// Generated from Embedded.dfm by qvx_embed_form_resources.
void RegisterEmbeddedTestResources();

using namespace plat;
using namespace restest;

TEST(EmbeddedResource, CompiledInUnderTheRootClassName)
{
    RegisterTestClasses();
    RegisterEmbeddedTestResources();
    // The lookup ignores case, while the resource keeps the spelling it was registered with.
    const TFormResource* resource = FindFormResource("ttestembeddedform");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->ClassName, "TTestEmbeddedForm");
    EXPECT_EQ(resource->ResourceName, "tests/platform/classes/Embedded.dfm");
    // The text arrives byte for byte.
    EXPECT_NE(resource->Text.find("'Quote '')qvx'#35774'\"'"), std::string_view::npos);
    EXPECT_NE(resource->Text.find("\xE8\xAE\xBE\xE7\xBD\xAE"), std::string_view::npos);

    TTestEmbeddedForm form(nullptr);
    ASSERT_TRUE(InitInheritedComponent(form, TComponent::StaticClass()));
    EXPECT_EQ(form.Name(), "EmbeddedForm");
    // The doubled quote in the text becomes a single one once read.
    EXPECT_EQ(form.Caption.substr(0, 10), "Quote ')qv");
    EXPECT_NE(form.FindComponent("btnOK"), nullptr);
}
