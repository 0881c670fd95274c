/*
 * Publishes run-time descriptions of the test types and defines the widget's out-of-line
 * behaviour. Each description is a function-local static, built on the first call and returned by
 * reference afterwards, so a description that needs another simply calls its function: the set
 * asks for the enumeration, the widget for the enumeration, the set and the colour. The property
 * tables bind names to the accessors and fields of the classes, so a renamed accessor has to be
 * followed here.
 */
#include "tests/platform/rtti/RttiTestClasses.h"

#include "platform/core/Exception.h"

namespace rttitest {

using namespace plat;

const TTypeInfo& ShapeType()
{
    // The names are tied to TShape by position alone, so they must keep its order: shSquare has
    // the value 1 and is the second name.
    static const TTypeInfo info = TTypeInfo::Enumeration("TShape", {"shCircle", "shSquare", "shTriangle"});
    return info;
}

const TTypeInfo& ShapesType()
{
    static const TTypeInfo info = TTypeInfo::SetOf("TShapes", ShapeType());
    return info;
}

const TTypeInfo& ColourType()
{
    static const TTypeInfo info(TTypeKind::Integer, "TTestColour");
    return info;
}

const TClassInfo& TPart::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TPart, TObject>("TPart")
        .String("Label", &TPart::Label)
        .Build();
    return info;
}

TWidget::~TWidget()
{
    delete m_items;
}

void TWidget::SetCaption(const std::string& caption)
{
    // The check comes before the assignment, so a refused caption leaves the old one in place.
    if (caption == "bad")
        throw EConvertError("Caption may not be bad");
    m_caption = caption;
}

void TWidget::SetWidth(int width)
{
    m_width = width;
}

void TWidget::HandleClick(TObject* sender)
{
    ++Clicks;
    LastSender = sender;
}

void TWidget::HandleResize(TObject*, int& size)
{
    size *= 2;
}

const TClassInfo& TWidget::StaticClass()
{
    // The defaults 50, true, shCircle and the empty set repeat the initial values of the members
    // and must change together with them. Items and Secret are given no setter.
    static const TClassInfo& info = TClassBuilder<TWidget, TObject>("TWidget")
        .String("Caption", &TWidget::Caption, &TWidget::SetCaption)
        .Integer("Width", &TWidget::Width, &TWidget::SetWidth, 50)
        .Boolean("Visible", &TWidget::Visible, &TWidget::SetVisible, true)
        .Ordinal("Shape", &TWidget::Shape, &TWidget::SetShape, ShapeType(), TShape::shCircle)
        .Ordinal("Shapes", &TWidget::Shapes, &TWidget::SetShapes, ShapesType(), TShapes{})
        .Ordinal("Colour", &TWidget::Colour, &TWidget::SetColour, ColourType())
        .Float("Ratio", &TWidget::Ratio, &TWidget::SetRatio)
        .Object("Part", &TWidget::Part, &TWidget::SetPart)
        .Object("Items", &TWidget::Items)
        .String("Secret", &TWidget::Secret)
        .String("Hint", &TWidget::Hint).Stored(false)
        .Event("OnClick", &TWidget::OnClick, "TNotifyEvent")
        .Event("OnResize", &TWidget::OnResize, "TSizeEvent")
        .Method<&TWidget::HandleClick>("HandleClick")
        .Method<&TWidget::HandleResize>("HandleResize")
        .Build();
    return info;
}

const TClassInfo& TBigWidget::StaticClass()
{
    // The inherited accessors are bound again with 100 as the default, yet a new object still
    // starts with m_width at 50.
    static const TClassInfo& info = TClassBuilder<TBigWidget, TWidget>("TBigWidget")
        .Integer("Width", &TBigWidget::Width, &TBigWidget::SetWidth, 100)
        .Integer("Depth", &TBigWidget::Depth)
        .Build();
    return info;
}

const TClassInfo& TAbstractThing::StaticClass()
{
    static const TClassInfo& info = TClassBuilder<TAbstractThing, TObject>("TAbstractThing").Build();
    return info;
}

} // namespace rttitest
