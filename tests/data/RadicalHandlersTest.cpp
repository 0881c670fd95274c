/*
 * Runs the field handlers through the real base data module instead of the recording context. A
 * handler is bound to a field, and setting or showing the field's value calls it; it then takes
 * its date settings from the module and sends a refusal through the broker's host object. The last
 * test covers the form's conversion of labels and texts.
 */
#include "platform/core/Exception.h"
#include "platform/db/Field.h"
#include "platform/rtti/ClassInfo.h"
#include "platform/rtti/PropAccess.h"
#include "tests/data/DataModuleFixture.h"

namespace qvx::test {
namespace {

using namespace plat;

// The base data module as the field handlers' context: its date settings,
// the form's conversions and the broker's messages.
class RadicalHandlersTest : public DataModuleTest {
protected:
    RadicalHandlersTest()
    {
        // The broker's manager supplies message texts by code, so a refusal with E100002 shows
        // "bad month".
        broker->Manager = Variant(DispatchRef(hostObject));
        hostObject->Messages["E100002"] = "bad month";
        module->DateKind = 1;
        module->DateSeparator = "/";
        main().Open();
    }

    std::shared_ptr<TTestHost> hostObject = std::make_shared<TTestHost>();
};

TEST_F(RadicalHandlersTest, HandlersArePublishedUnderTheirNames)
{
    // The lookup is by string, so renaming a method without its published name shows up here.
    for (const char* name : {"TimeFieldGetText", "DateFieldSetText", "YMFieldValidate", "SecondFldSetText",
                             "PercentFieldGetText", "CustomerFieldSetText", "DOGetText", "DOSetText",
                             "DataModuleCreate", "cdsMainAfterEdit", "NumberFieldSetText"})
        EXPECT_NE(module->ClassType().FindMethod(name), nullptr) << name;
}

TEST_F(RadicalHandlersTest, DateHandlersReadTheModulesSettings)
{
    TField& creator = field("CREATE_DATE");
    creator.OnGetText = TFieldGetTextEvent::Bind<&TdmRadical::YMFieldGetText>(module);
    main().Edit();
    creator.SetAsString("200501");
    EXPECT_EQ(creator.DisplayText(), "2005/01");
    // The setting is read at each display, not at binding. Kind 5 counts years from 1911: 2005 -
    // 1911 = 94, padded to 094.
    module->DateKind = 5;
    EXPECT_EQ(creator.DisplayText(), "094/01");
}

TEST_F(RadicalHandlersTest, RefusalIsACodedMessageThroughTheBrokerThenTheSilentAbort)
{
    TField& creator = field("CREATE_DATE");
    creator.OnValidate = TFieldNotifyEvent::Bind<&TdmRadical::YMFieldValidate>(module);
    main().Edit();
    DialogAnswerer answer("OK");
    // Month 13 is refused, and the abort leaves the earlier value in the field.
    EXPECT_THROW(creator.SetAsString("200513"), EAbort);
    ASSERT_EQ(answer.Seen.size(), 1u);
    EXPECT_EQ(answer.Seen[0].Message.rfind("bad month ", 0), 0u) << answer.Seen[0].Message;
    EXPECT_EQ(creator.AsString(), "20260101000000000") << "the value was not stored";
}

TEST_F(RadicalHandlersTest, LocalizeFieldsConvertsLabelsAndTextsThroughTheForm)
{
    form->Convert = [](const std::string& text) { return "~" + text; };
    field("QTY").SetDisplayLabel("Quantity");
    module->LocalizeFields();
    EXPECT_EQ(field("QTY").DisplayLabel(), "~Quantity");
    EXPECT_EQ(field("CREATOR").Text(), "~USER02");
    EXPECT_FALSE(field("QTY").OnGetText.Assigned()) << "number fields keep their own text";
}

} // namespace
} // namespace qvx::test
