/*
 * Checks method values, which pair an object with one of its methods, and the typed events that
 * hold them. Handlers are found by their published name, stored in event properties and then
 * called through the event. A signature that doesn't fit is refused when it is stored or called by
 * name.
 */
#include "platform/rtti/Method.h"

#include "platform/rtti/PropAccess.h"
#include "platform/rtti/RttiError.h"
#include "tests/platform/rtti/RttiTestClasses.h"

#include <gtest/gtest.h>

using namespace plat;
using namespace rttitest;

TEST(Method, EmptyHandlerHasNoCodeAndCallsNothing)
{
    TNotifyEvent event;
    EXPECT_FALSE(event.Assigned());
    EXPECT_FALSE(event.Method().Assigned());
    // Calling an unassigned event does nothing, so callers need no check of their own.
    event(nullptr);
    EXPECT_EQ(TMethod{}, event.Method());
}

TEST(Method, SameMethodOfSameObjectCompareEqual)
{
    TWidget a;
    TWidget b;
    TMethod clickA = MakeMethod<&TWidget::HandleClick>(&a);
    EXPECT_EQ(clickA, MakeMethod<&TWidget::HandleClick>(&a));
    // The same method on another object is a different handler.
    EXPECT_NE(clickA, MakeMethod<&TWidget::HandleClick>(&b));
    EXPECT_FALSE(clickA == FindPublishedMethod(a, "HandleResize"));
    EXPECT_EQ(clickA, FindPublishedMethod(a, "handleclick"));
    auto lambda = [](TObject*) {};
    // The same lambda wrapped twice gives two different handlers, while a copy of one event stays
    // equal to it, as ClosuresAndBoundMembers shows.
    EXPECT_NE(TNotifyEvent(lambda).Method(), TNotifyEvent(lambda).Method());
}

TEST(Method, EventPropertiesReadAndWriteByName)
{
    TWidget source;
    TWidget target;
    TMethod handler = FindPublishedMethod(source, "HandleClick");
    ASSERT_TRUE(handler.Assigned());
    SetMethodProp(target, "onclick", handler);
    EXPECT_EQ(GetMethodProp(target, "OnClick"), handler);
    EXPECT_EQ(MethodName(GetMethodProp(target, "OnClick")), "HandleClick");

    target.OnClick(&target);
    // The handler runs on source, the object it was looked up on; target is merely the sender.
    EXPECT_EQ(source.Clicks, 1);
    EXPECT_EQ(source.LastSender, &target);
    EXPECT_EQ(target.Clicks, 0);

    SetMethodProp(target, "OnClick", TMethod{});
    EXPECT_FALSE(target.OnClick.Assigned());
}

TEST(Method, SignatureMismatchIsRefused)
{
    TWidget widget;
    TMethod resize = FindPublishedMethod(widget, "HandleResize");
    EXPECT_THROW(SetMethodProp(widget, "OnClick", resize), EPropertyError);
    // The refused handler must not be left behind in the property.
    EXPECT_FALSE(widget.OnClick.Assigned());

    SetMethodProp(widget, "OnResize", resize);
    int size = 21;
    widget.OnResize(&widget, size);
    // The handler doubles the size through its reference parameter: 21 becomes 42.
    EXPECT_EQ(size, 42);
}

TEST(Method, ClosuresAndBoundMembers)
{
    int calls = 0;
    TNotifyEvent event([&calls](TObject*) { ++calls; });
    TNotifyEvent copy = event;
    copy(nullptr);
    event(nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(copy, event);
    // A closure has no published name, so the result is empty.
    EXPECT_EQ(MethodName(event.Method()), "");

    TWidget widget;
    auto bound = TNotifyEvent::Bind<&TWidget::HandleClick>(&widget);
    bound(nullptr);
    EXPECT_EQ(widget.Clicks, 1);
}

TEST(Method, PublishedMethodsCallableByName)
{
    TBigWidget widget;
    CallPublishedMethod<TObject*>(widget, "HandleClick", &widget);
    EXPECT_EQ(widget.Clicks, 1);
    int size = 5;
    // The argument types are spelled out because int& must match the method's signature and lets
    // the new size, 10, come back.
    CallPublishedMethod<TObject*, int&>(widget, "HandleResize", nullptr, size);
    EXPECT_EQ(size, 10);
    EXPECT_THROW(CallPublishedMethod<TObject*>(widget, "NoSuch", nullptr), EPropertyError);
    // The name exists but the argument type is wrong, which raises the same error as an unknown
    // name.
    EXPECT_THROW(CallPublishedMethod<int>(widget, "HandleClick", 1), EPropertyError);
    EXPECT_FALSE(FindPublishedMethod(widget, "NoSuch").Assigned());
}
