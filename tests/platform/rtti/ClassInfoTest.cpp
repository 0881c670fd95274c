/*
 * Checks the description a class carries of itself, and the registry that finds classes by name.
 * The first tests walk from a class to its parent and look up properties, where an entry of a
 * derived class hides the parent's entry of the same name. The registry tests then register those
 * descriptions, create an object from a name and provoke a name clash. The registry is shared by
 * the tests of the program, so each of them registers the classes it needs.
 */
#include "platform/rtti/ClassInfo.h"

#include "platform/core/StrUtils.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/rtti/RttiError.h"
#include "tests/platform/rtti/RttiTestClasses.h"

#include <gtest/gtest.h>

#include <memory>

using namespace plat;
using namespace rttitest;

TEST(ClassInfo, NamesAndParentChain)
{
    const TClassInfo& big = TBigWidget::StaticClass();
    EXPECT_EQ(big.ClassName(), "TBigWidget");
    ASSERT_NE(big.ClassParent(), nullptr);
    EXPECT_EQ(big.ClassParent()->ClassName(), "TWidget");
    // Descriptions are compared by address: a class has a single one, which its children point to.
    // TObject ends the chain with a null parent.
    EXPECT_EQ(big.ClassParent()->ClassParent(), &TObject::StaticClass());
    EXPECT_EQ(TObject::StaticClass().ClassParent(), nullptr);

    std::vector<std::string> chain;
    for (const TClassInfo* c : big.Chain())
        chain.push_back(c->ClassName());
    // The chain runs from the root down to the class itself, the opposite of following
    // ClassParent.
    EXPECT_EQ(chain, (std::vector<std::string>{"TObject", "TWidget", "TBigWidget"}));

    TBigWidget widget;
    const TObject& asObject = widget;
    // Asked through a TObject reference, the object still answers with its actual class.
    EXPECT_EQ(asObject.ClassName(), "TBigWidget");
    EXPECT_TRUE(asObject.Is<TWidget>());
    EXPECT_FALSE(asObject.Is<TPart>());
    // Inheritance is tested in one direction: a parent does not inherit from its child.
    EXPECT_FALSE(TWidget::StaticClass().InheritsFrom(big));
}

TEST(ClassInfo, DerivedTableHidesAndExtendsParent)
{
    const TClassInfo& big = TBigWidget::StaticClass();
    const TPropInfo* width = big.FindProperty("width");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->DeclaringClass, &big);
    // TBigWidget declares Width again with default 100. The parent's own entry keeps its 50, so
    // hiding must not alter the parent's table.
    EXPECT_EQ(width->Default, 100);
    EXPECT_EQ(TWidget::StaticClass().FindProperty("Width")->Default, 50);
    EXPECT_NE(big.FindProperty("CAPTION"), nullptr);
    EXPECT_EQ(TWidget::StaticClass().FindProperty("Depth"), nullptr);
    EXPECT_EQ(big.FindProperty(""), nullptr);

    std::vector<std::string> names;
    for (const TPropInfo* p : big.Properties())
        names.push_back(p->Name);
    // The parent's order is kept; the hiding entry takes the hidden one's place.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "Caption");
    EXPECT_EQ(names[1], "Width");
    // The list and the look-up must hand out the same entry, not two equal ones.
    EXPECT_EQ(big.Properties()[1], width);
    // Depth is new in TBigWidget, so it follows what came from the parent.
    EXPECT_EQ(names.back(), "Depth");
    EXPECT_EQ(std::count(names.begin(), names.end(), "Width"), 1);
}

// Names are found through the class's index; it must answer as a search of
// the chain with SameText would: any case of ASCII letters, the derived
// entry first, nothing for near misses.
TEST(ClassInfo, PropertyLookUpIgnoresCaseAndKeepsHiding)
{
    const TClassInfo& big = TBigWidget::StaticClass();
    const TClassInfo& widget = TWidget::StaticClass();
    // The near misses differ by a missing or extra letter, a blank at either end, bytes beyond
    // ASCII, or a trailing zero byte, which the view includes by its length of 8. The literal with
    // the hex escapes is split before "dth" because d is a hex digit and would otherwise be read
    // as part of the escape.
    struct Case {
        const TClassInfo* Class;
        std::string_view Query;
        const TClassInfo* Declaring; // none: not found
    } cases[] = {
        {&big, "width", &big},           {&big, "WIDTH", &big},         {&widget, "wIdTh", &widget},
        {&big, "caption", &widget},      {&big, "OnClick", &widget},    {&big, "depth", &big},
        {&widget, "Depth", nullptr},     {&big, "Widt", nullptr},       {&big, "Widths", nullptr},
        {&big, "Width ", nullptr},       {&big, " Width", nullptr},     {&big, "W\xA3\xC9" "dth", nullptr},
        {&big, std::string_view("Caption\0", 8), nullptr},    {&big, "Name", nullptr},
    };
    for (const Case& c : cases) {
        // Copying the view by its length keeps a zero byte inside the query.
        const std::string query(c.Query);
        SCOPED_TRACE(query);
        const TPropInfo* prop = c.Class->FindProperty(query);
        if (!c.Declaring) {
            EXPECT_EQ(prop, nullptr);
            continue;
        }
        ASSERT_NE(prop, nullptr);
        // The entry keeps its declared spelling, so it is compared with the query without regard
        // to case.
        EXPECT_TRUE(SameText(prop->Name, query));
        // Shows which table answered: "width" asked of TBigWidget comes from its own entry,
        // "caption" from the one of TWidget.
        EXPECT_EQ(prop->DeclaringClass, c.Declaring);
    }
}

// A name with bytes beyond ASCII (a GB name) is still found, and an ASCII
// name of the same length never matches it.
TEST(ClassInfo, PropertyWithDoubleByteNameIsFound)
{
    static const TClassInfo& info = TClassBuilder<TPart, TObject>("TGbPart")
                                        .String("\xC3\xFB\xB3\xC6", &TPart::Label)
                                        .String("Text", &TPart::Label)
                                        .Build();
    const TPropInfo* gb = info.FindProperty("\xC3\xFB\xB3\xC6");
    ASSERT_NE(gb, nullptr);
    EXPECT_EQ(gb->Name, "\xC3\xFB\xB3\xC6");
    // "Name" has four bytes like the GB name, so the length alone cannot tell them apart.
    EXPECT_EQ(info.FindProperty("Name"), nullptr);
    // The GB name cut after three of its four bytes must not match.
    EXPECT_EQ(info.FindProperty("\xC3\xFB\xB3"), nullptr);
    EXPECT_EQ(info.FindProperty("TEXT"), info.FindProperty("Text"));
}

TEST(ClassInfo, DeclaredTypeNamesAndKinds)
{
    const TClassInfo& info = TWidget::StaticClass();
    // Kind is the broad family and TypeName the declared type: Boolean and TShape are both
    // enumerations, and TTestColour is an Integer under a name of its own.
    struct Case {
        const char* Prop;
        TTypeKind Kind;
        const char* TypeName;
    } cases[] = {
        {"Caption", TTypeKind::String, "string"},   {"Width", TTypeKind::Integer, "Integer"},
        {"Visible", TTypeKind::Enumeration, "Boolean"}, {"Shape", TTypeKind::Enumeration, "TShape"},
        {"Shapes", TTypeKind::Set, "TShapes"},       {"Colour", TTypeKind::Integer, "TTestColour"},
        {"Ratio", TTypeKind::Float, "Double"},       {"Part", TTypeKind::Class, "TPart"},
        {"Items", TTypeKind::Class, "TStrings"},     {"OnClick", TTypeKind::Method, "TNotifyEvent"},
        {"OnResize", TTypeKind::Method, "TSizeEvent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Prop);
        const TPropInfo* prop = info.FindProperty(c.Prop);
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->Kind(), c.Kind);
        EXPECT_EQ(prop->TypeName(), c.TypeName);
    }
    EXPECT_EQ(info.FindProperty("Part")->PropType().ClassInfo(), &TPart::StaticClass());
    // Items has the kind Class, yet its type has no class description, so code that reads
    // ClassInfo must expect null.
    EXPECT_EQ(info.FindProperty("Items")->PropType().ClassInfo(), nullptr);
    EXPECT_TRUE(info.FindProperty("Secret")->ReadOnly);
    EXPECT_FALSE(info.FindProperty("Hint")->ReadOnly);
}

TEST(ClassRegistry, RegisterFindAndCreateByName)
{
    RegisterClasses({&TWidget::StaticClass(), &TBigWidget::StaticClass(), &TAbstractThing::StaticClass()});
    RegisterClass(TWidget::StaticClass()); // again: no effect

    // The two look-ups differ on an unknown name: GetClass returns null, while FindClass raises
    // and so can return a reference.
    EXPECT_EQ(GetClass("twidget"), &TWidget::StaticClass());
    EXPECT_EQ(&FindClass("TBIGWIDGET"), &TBigWidget::StaticClass());
    EXPECT_EQ(GetClass("TNoSuch"), nullptr);
    try {
        FindClass("TNoSuch");
        FAIL() << "FindClass did not raise";
    } catch (const EClassNotFound& e) {
        EXPECT_STREQ(e.what(), "Class TNoSuch not found");
    }

    // The caller owns the created object, hence the unique_ptr.
    std::unique_ptr<TObject> made(CreateObjectByName("TBigWidget"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&made->ClassType(), &TBigWidget::StaticClass());
    EXPECT_FALSE(TAbstractThing::StaticClass().CanCreate());
    // The class is registered, but it cannot be created. The call raises the same error as for an
    // unknown name.
    EXPECT_THROW(CreateObjectByName("TAbstractThing"), EClassNotFound);

    // Takes the name out again, after which the look-up gives null as for a name that was not
    // registered.
    UnRegisterClass(TBigWidget::StaticClass());
    EXPECT_EQ(GetClass("TBigWidget"), nullptr);
}

TEST(ClassRegistry, ClashingNameRaises)
{
    RegisterClass(TWidget::StaticClass());
    // Another class under a name already taken. Registering the same description twice is
    // accepted, so it is the different description that makes this a clash.
    static const TClassInfo& impostor = TClassBuilder<TPart, TObject>("TWidget").Build();
    EXPECT_THROW(RegisterClass(impostor), Exception);
    // The failed call must leave the first registration in place.
    EXPECT_EQ(GetClass("TWidget"), &TWidget::StaticClass());
}
