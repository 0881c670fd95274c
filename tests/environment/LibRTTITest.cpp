/*
 * Checks the helpers that read and write published properties by name on a component, using two
 * small classes registered with TClassBuilder. TTestEdit publishes text, ordinal and event
 * properties, and TTestTimer adds none, so it stands for a component that lacks them. A null
 * component, an empty or unknown name or a property of the wrong kind is quietly passed over,
 * whereas exceptions from a setter and mismatched event types reach the caller.
 */
#include "environment/LibRTTI.h"

#include "platform/core/Exception.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/PropAccess.h"
#include "platform/rtti/RttiError.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

const TTypeInfo& AlignType()
{
    // Ordinals follow the order of the names, so the value 2 used for Align below is alClient.
    static const TTypeInfo type = TTypeInfo::Enumeration("TAlign", {"alNone", "alTop", "alClient"});
    return type;
}

class TTestEdit : public TComponent {
    PLAT_CLASS(TTestEdit)
    using TComponent::TComponent;

    std::string DataField;
    // Starts non-empty, so that writing "" to it is a visible change.
    std::string ImeName = "Chinese (Simplified) - US Keyboard";
    std::int32_t Color = 0;
    int Align = 0;
    bool ReadOnly = false;
    int Width = 0;
    TNotifyEvent OnChange;
    // Its signature differs from that of OnChange, which lets the tests offer it a handler that
    // does not fit.
    TEvent<TObject*, int&> OnMeasure;

    const std::string& Text() const { return m_text; }
    void SetText(const std::string& text)
    {
        // Throws before the assignment, so a refused text leaves the old one in place; SetWidth
        // works the same way.
        if (text.size() > 5)
            throw EConvertError("Text too long");
        m_text = text;
    }
    void SetWidth(int width)
    {
        if (width < 0)
            throw EConvertError("Invalid width");
        Width = width;
    }
    int GetWidth() const { return Width; }
    // Leaves a trace in DataField, so a test can see that the event really reached this method.
    void Changed(TObject*) { DataField = "changed"; }

private:
    std::string m_text;
};

const TClassInfo& TTestEdit::StaticClass()
{
    // Built once, on first use. Text and Width are registered with their setters, so writing them
    // by name runs the checks there; DataField, ImeName and Color are bound straight to their
    // members.
    static const TClassInfo& info = TClassBuilder<TTestEdit, TComponent>("TTestEdit")
        .String("DataField", &TTestEdit::DataField)
        .String("ImeName", &TTestEdit::ImeName)
        .String("Text", &TTestEdit::Text, &TTestEdit::SetText)
        .Integer("Color", &TTestEdit::Color)
        .Ordinal("Align", &TTestEdit::Align, nullptr, AlignType())
        .Boolean("ReadOnly", &TTestEdit::ReadOnly, nullptr, false)
        .Integer("Width", &TTestEdit::GetWidth, &TTestEdit::SetWidth)
        .Event("OnChange", &TTestEdit::OnChange, "TNotifyEvent")
        .Event("OnMeasure", &TTestEdit::OnMeasure, "TMeasureEvent")
        .Method<&TTestEdit::Changed>("Changed")
        .Build();
    return info;
}

// A component without any of the edit's properties.
class TTestTimer : public TComponent {
    PLAT_CLASS(TTestTimer)
    using TComponent::TComponent;
};

const TClassInfo& TTestTimer::StaticClass()
{
    // Registers nothing of its own, so only what TComponent publishes can be found on it.
    static const TClassInfo& info = TClassBuilder<TTestTimer, TComponent>("TTestTimer").Build();
    return info;
}

class LibRTTITest : public ::testing::Test {
protected:
    LibRTTITest() { edit.SetName("edtMB001"); }
    TTestEdit edit{nullptr};
    TTestTimer timer{nullptr};
};

} // namespace

TEST_F(LibRTTITest, HasPropByName)
{
    // Names are matched without regard to case. Inherited properties such as Name and events such
    // as OnChange count too.
    EXPECT_TRUE(qvx::HasPropByName(&edit, "datafield"));
    EXPECT_TRUE(qvx::HasPropByName(&edit, "Name"));
    EXPECT_TRUE(qvx::HasPropByName(&edit, "OnChange"));
    EXPECT_FALSE(qvx::HasPropByName(&edit, ""));
    EXPECT_FALSE(qvx::HasPropByName(&edit, "Caption"));
    EXPECT_FALSE(qvx::HasPropByName(nullptr, "Name"));
}

TEST_F(LibRTTITest, TextProperties)
{
    qvx::SetStrPropByName(&edit, "IMENAME", "");
    EXPECT_EQ(edit.ImeName, "");
    qvx::SetStrPropByName(&edit, "DataField", "MB001");
    EXPECT_EQ(qvx::GetStrPropByName(&edit, "datafield"), "MB001");

    // Missing component, name or property: "" and nothing done.
    EXPECT_EQ(qvx::GetStrPropByName(&timer, "Caption"), "");
    EXPECT_EQ(qvx::GetStrPropByName(nullptr, "Caption"), "");
    EXPECT_EQ(qvx::GetStrPropByName(&edit, ""), "");
    qvx::SetStrPropByName(&timer, "Caption", "x");
    qvx::SetStrPropByName(nullptr, "Caption", "x");
    qvx::SetStrPropByName(&edit, "", "x");
    // A property of another kind is no text property.
    EXPECT_EQ(qvx::GetStrPropByName(&edit, "Width"), "");
    // The text "12" is not converted for an integer property; the call does nothing and Width
    // stays 0.
    qvx::SetStrPropByName(&edit, "Width", "12");
    EXPECT_EQ(edit.Width, 0);

    // The setter's own refusal reaches the caller.
    EXPECT_THROW(qvx::SetStrPropByName(&edit, "Text", "far too long"), EConvertError);
    EXPECT_EQ(edit.Text(), "");
}

TEST_F(LibRTTITest, OrdinalProperties)
{
    struct Case {
        const char* Prop;
        int Value;
    } cases[] = {{"Color", 0x00C8C800}, {"color", static_cast<int>(0x8000000F)}, {"Align", 2}, {"ReadOnly", 1},
                 {"Width", 120}, {"Tag", -7}};
    // "Color" and "color" reach the same property, so the second value is the one that remains.
    // 0x8000000F has the top bit set and is negative as an int; it must survive the round trip
    // unchanged, as must the -7 in the inherited Tag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Prop);
        qvx::SetOrdPropByName(&edit, c.Prop, c.Value);
        EXPECT_EQ(qvx::GetOrdPropByName(&edit, c.Prop), c.Value);
    }
    EXPECT_TRUE(edit.ReadOnly);
    EXPECT_EQ(edit.Color, static_cast<std::int32_t>(0x8000000F));

    EXPECT_EQ(qvx::GetOrdPropByName(&timer, "Color"), 0);
    EXPECT_EQ(qvx::GetOrdPropByName(nullptr, "Color"), 0);
    EXPECT_EQ(qvx::GetOrdPropByName(&edit, ""), 0);
    EXPECT_EQ(qvx::GetOrdPropByName(&edit, "DataField"), 0);
    qvx::SetOrdPropByName(&timer, "Color", 5);
    qvx::SetOrdPropByName(nullptr, "Color", 5);
    qvx::SetOrdPropByName(&edit, "DataField", 5);
    EXPECT_EQ(edit.DataField, "");
    // The setter throws before it assigns, so the 120 from the loop above remains.
    EXPECT_THROW(qvx::SetOrdPropByName(&edit, "Width", -1), EConvertError);
    EXPECT_EQ(edit.Width, 120);
}

TEST_F(LibRTTITest, EventProperties)
{
    // Binds the method Changed to this edit, so calling the event later acts on edit.
    TMethod handler = FindPublishedMethod(edit, "Changed");
    qvx::SetMethodPropByName(&timer, "OnChange", handler); // not published there: nothing
    qvx::SetMethodPropByName(nullptr, "OnChange", handler);
    EXPECT_FALSE(qvx::GetMethodPropByName(&timer, "OnChange").Assigned());
    EXPECT_FALSE(qvx::GetMethodPropByName(&edit, "OnChange").Assigned());
    EXPECT_FALSE(qvx::GetMethodPropByName(&edit, "DataField").Assigned());

    // Detach and reattach, as the data framework does around its own work.
    qvx::SetMethodPropByName(&edit, "onchange", handler);
    TMethod saved = qvx::GetMethodPropByName(&edit, "OnChange");
    EXPECT_EQ(saved, handler);
    // An empty TMethod detaches the handler; the copy in saved is what makes it possible to attach
    // it again.
    qvx::SetMethodPropByName(&edit, "OnChange", TMethod{});
    EXPECT_FALSE(edit.OnChange.Assigned());
    qvx::SetMethodPropByName(&edit, "OnChange", saved);
    edit.OnChange(&edit);
    EXPECT_EQ(edit.DataField, "changed");

    // A handler of another kind is refused.
    EXPECT_THROW(qvx::SetMethodPropByName(&edit, "OnMeasure", handler), EPropertyError);
}

TEST_F(LibRTTITest, GetComponentName)
{
    EXPECT_EQ(qvx::GetComponentName(&edit), "edtMB001");
    // The fixture names only the edit, so the timer's name is empty.
    EXPECT_EQ(qvx::GetComponentName(&timer), "");
    EXPECT_EQ(qvx::GetComponentName(nullptr), "");
}
