/*
 * Supplies the component classes that the resource tests load, with their published properties,
 * events and methods, plus the shared error check. Each StaticClass builds its class description
 * on the first call, and RegisterTestClasses hands the component classes to the registry so that a
 * text can name them. Controls and forms raise and lower g_live as they come and go and write to
 * g_loadedLog from Loaded, which lets tests watch lifetime and order. Some setters and handlers
 * refuse values on purpose to provoke errors.
 */
#include "tests/platform/classes/ResourceTestClasses.h"

#include "platform/core/Exception.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ClassRegistry.h"
#include "platform/rtti/IdentMap.h"

#include <gtest/gtest.h>

namespace restest {

using namespace plat;

// Changed in the constructors and destructors of TTestControl and TTestForm; the derived forms are
// counted through their base.
int g_live = 0;
std::vector<std::string> g_loadedLog;

const TTypeInfo& TintType()
{
    static const TTypeInfo type(TTypeKind::Integer, "TTint");
    // The comma expression ties the registration to a static's initialisation, so the identifiers
    // are registered once, on the first call, and after type has been built.
    static const bool registered = (RegisterIntegerConsts(type, {{0x0000FF, "tnRed"}, {0xFF0000, "tnBlue"}}), true);
    (void)registered;
    return type;
}

const TTypeInfo& KindType()
{
    // The names are given in the order of the enumerators of TKind, since a name's position is its
    // value: ckFancy is 2. A new enumerator needs its name at the same place here.
    static const TTypeInfo type = TTypeInfo::Enumeration("TKind", {"ckPlain", "ckBold", "ckFancy"});
    return type;
}

const TTypeInfo& KindsType()
{
    static const TTypeInfo type = TTypeInfo::SetOf("TKinds", KindType());
    return type;
}

const TClassInfo& TTestFont::StaticClass()
{
    // The published names are what a text writes after the dot, as in Font.Name.
    static const TClassInfo& info = TClassBuilder<TTestFont, TPersistent>("TTestFont")
        .String("Name", &TTestFont::Name)
        .Integer("Charset", &TTestFont::Charset)
        .Integer("Height", &TTestFont::Height)
        .Build();
    return info;
}

const TClassInfo& TTestPicture::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TTestPicture, TPersistent>("TTestPicture").Build();
    return info;
}

// Offers two values that are not ordinary properties. The handlers capture this, so they are meant
// for use while the picture exists.
void TTestPicture::DefineProperties(TFiler& filer)
{
    filer.DefineBinaryProperty("Data", [this](const std::vector<std::uint8_t>& data) {
        // Checked before the assignment, so refused data leaves the old bytes in place. The error
        // table uses a single byte, {00}, to get here and expects the exception to come back as a
        // bad value.
        if (data.size() < 2)
            throw EConvertError("Bitmap image is not valid");
        Data = data;
    });
    filer.DefineStringsProperty("Names", [this](const std::vector<std::string>& lines) { Names = lines; });
}

const TClassInfo& TTestPanel::StaticClass()
{
    // The 50 repeats the initial value of Width in the class, so the two must be changed together.
    static const TClassInfo& info = TClassBuilder<TTestPanel, TCollectionItem>("TTestPanel")
        .String("Text", &TTestPanel::Text)
        .Integer("Width", &TTestPanel::Width, nullptr, 50)
        .Build();
    return info;
}

const TClassInfo& TTestPanels::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TTestPanels, TCollection>("TTestPanels").Build();
    return info;
}

TTestControl::TTestControl(TComponent* owner)
    : TComponent(owner)
{
    ++g_live;
}

// Frees the four parts made by the member initialisers. Buddy is a mere reference and is left
// alone.
TTestControl::~TTestControl()
{
    delete m_panels;
    delete m_items;
    delete m_glyph;
    delete m_font;
    --g_live;
}

// Asks the new buddy to report its removal. A former buddy may still report too, which
// Notification ignores because it compares with the current one. Null just clears the reference.
void TTestControl::SetBuddy(TTestControl* buddy)
{
    Buddy = buddy;
    if (buddy)
        buddy->FreeNotification(this);
}

// Refuses any value, so that a test can see how an exception from a setter is reported.
void TTestControl::SetLocked(const std::string&)
{
    throw EConvertError("Locked cannot change");
}

// Clears Buddy when that very component is going away, so no dangling pointer remains; other
// removals change nothing here.
void TTestControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == Buddy)
        Buddy = nullptr;
}

namespace {

// Climbs to the topmost owner and writes one mark for it and one for each component it owns, L
// while loading and a dash afterwards. A flat loop covers nested objects, since the root owns
// those too. A loading root with two loading controls gives LLL.
std::string LoadingStates(const TComponent& component)
{
    const TComponent* root = &component;
    while (root->Owner())
        root = root->Owner();
    std::string states = root->HasState(csLoading) ? "L" : "-";
    for (int i = 0; i < root->ComponentCount(); ++i)
        states += root->Components(i)->HasState(csLoading) ? "L" : "-";
    return states;
}

} // namespace

void TTestControl::Loaded()
{
    // Logged before the inherited call, which ends the loading state, so the component still shows
    // its own L.
    g_loadedLog.push_back(Name() + "(" + LoadingStates(*this) + ")");
    TComponent::Loaded();
}

const TClassInfo& TTestControl::StaticClass()
{
    // Font, Glyph, Items and Panels have a getter alone: a text fills the existing object and does
    // not replace it. Buddy has a setter as well, so it takes a reference to another component.
    // The two events carry different type names, and a handler of the wrong kind is expected to be
    // refused.
    static const TClassInfo& info = TClassBuilder<TTestControl, TComponent>("TTestControl")
        .String("Caption", &TTestControl::Caption)
        .Integer("Left", &TTestControl::Left)
        .Float("Ratio", &TTestControl::Ratio)
        .Boolean("Enabled", &TTestControl::Enabled, nullptr, true)
        .Ordinal("Accel", &TTestControl::Accel, nullptr, CharTypeInfo())
        .Ordinal("Tint", &TTestControl::Tint, nullptr, TintType())
        .Ordinal("Kind", &TTestControl::Kind, nullptr, KindType())
        .Ordinal("Kinds", &TTestControl::Kinds, nullptr, KindsType())
        .Object("Font", &TTestControl::Font)
        .Object("Glyph", &TTestControl::Glyph)
        .Object("Items", &TTestControl::Items)
        .Object("Panels", &TTestControl::Panels)
        .Object("Buddy", [](const TTestControl& c) { return c.Buddy; }, &TTestControl::SetBuddy)
        .String("Locked", &TTestControl::Locked, &TTestControl::SetLocked)
        .Event("OnClick", &TTestControl::OnClick, "TNotifyEvent")
        .Event("OnMeasure", &TTestControl::OnMeasure, "TMeasureEvent")
        .Build();
    return info;
}

TTestForm::TTestForm(TComponent* owner)
    : TComponent(owner)
{
    ++g_live;
}

TTestForm::~TTestForm()
{
    --g_live;
}

void TTestForm::Loaded()
{
    g_loadedLog.push_back(Name() + "(" + LoadingStates(*this) + ")");
    TComponent::Loaded();
}

// Remembers the sender without owning it, so a test can check who raised the event.
void TTestForm::btnOKClick(TObject* sender)
{
    ++Clicks;
    LastSender = sender;
}

void TTestForm::FormMeasure(TObject*, int& size)
{
    size = 99;
}

const TClassInfo& TTestForm::StaticClass()
{
    // A handler can be named in a text because it is published here; being a member function is
    // not enough.
    static const TClassInfo& info = TClassBuilder<TTestForm, TComponent>("TTestForm")
        .String("Caption", &TTestForm::Caption)
        .Method<&TTestForm::btnOKClick>("btnOKClick")
        .Method<&TTestForm::FormMeasure>("FormMeasure")
        .Build();
    return info;
}

void TTestBaseForm::BaseClick(TObject*)
{
    // Adds 10 where btnOKClick adds 1 and FrameClick 100, so the total tells which handlers ran:
    // one call of each gives 111.
    Clicks += 10;
}

const TClassInfo& TTestBaseForm::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TTestBaseForm, TTestForm>("TTestBaseForm")
        .Method<&TTestBaseForm::BaseClick>("BaseClick")
        .Build();
    return info;
}

const TClassInfo& TTestDerivedForm::StaticClass()
{
    // Publishes nothing of its own; BaseClick and the form's handlers come from the ancestors.
    static const TClassInfo& info = TClassBuilder<TTestDerivedForm, TTestBaseForm>("TTestDerivedForm").Build();
    return info;
}

void TTestFrame::FrameClick(TObject*)
{
    Clicks += 100;
}

const TClassInfo& TTestFrame::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TTestFrame, TTestForm>("TTestFrame")
        .Method<&TTestFrame::FrameClick>("FrameClick")
        .Build();
    return info;
}

const TClassInfo& TTestEmbeddedForm::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TTestEmbeddedForm, TTestForm>("TTestEmbeddedForm").Build();
    return info;
}

// Failures are recorded without stopping, so one run shows every field that differs. Exceptions of
// other types are not caught here and reach the test framework.
void ExpectResourceError(const std::function<void()>& read, TResourceErrorKind kind, const std::string& resource,
                         int line, const std::string& token)
{
    try {
        read();
        ADD_FAILURE() << "no error";
    } catch (const EResourceError& e) {
        EXPECT_EQ(e.Kind(), kind) << e.what();
        EXPECT_EQ(e.Resource(), resource);
        EXPECT_EQ(e.Line(), line) << e.what();
        EXPECT_EQ(e.Token(), token) << e.what();
        std::string prefix = resource + "(" + std::to_string(line) + "): ";
        EXPECT_EQ(std::string(e.what()).substr(0, prefix.size()), prefix);
    }
}

// Called from SetUp before each test, so repeating the registration must be possible; StaticClass
// returns the same object each time. Fonts, pictures and panels are not listed because the control
// creates their objects or containers itself.
void RegisterTestClasses()
{
    RegisterComponentClasses();
    RegisterClasses({&TTestControl::StaticClass(), &TTestForm::StaticClass(), &TTestBaseForm::StaticClass(),
                     &TTestDerivedForm::StaticClass(), &TTestFrame::StaticClass()});
}

} // namespace restest
