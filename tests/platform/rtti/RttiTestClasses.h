/*
 * Declares small classes that give a run-time type system different things to describe: properties
 * behind accessors, public fields, events, methods, a derived class and an abstract one. Values
 * pass through accessors or straight through the fields, and the two handlers leave traces that a
 * test can read back. The matching descriptions come from the three functions declared at the top
 * and from the StaticClass of each class.
 */
#pragma once

#include "platform/core/StringList.h"
#include "platform/rtti/ClassBuilder.h"
#include "platform/rtti/ForeignTypes.h"
#include "platform/rtti/Method.h"
#include "platform/rtti/Object.h"

#include <string>

namespace rttitest {

enum class TShape : int { shCircle, shSquare, shTriangle };
using TShapes = plat::TSet<TShape>;

const plat::TTypeInfo& ShapeType();
const plat::TTypeInfo& ShapesType();
const plat::TTypeInfo& ColourType();

using TSizeEvent = plat::TEvent<plat::TObject*, int&>;

class TPart : public plat::TObject {
    PLAT_CLASS(TPart)
    std::string Label;
};

class TWidget : public plat::TObject {
    PLAT_CLASS(TWidget)
    TWidget() = default;
    // Frees the item list but not the part, which the widget merely points to.
    ~TWidget() override;

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    int Width() const { return m_width; }
    void SetWidth(int width);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    TShape Shape() const { return m_shape; }
    void SetShape(TShape shape) { m_shape = shape; }
    TShapes Shapes() const { return m_shapes; }
    void SetShapes(TShapes shapes) { m_shapes = shapes; }
    std::int32_t Colour() const { return m_colour; }
    void SetColour(std::int32_t colour) { m_colour = colour; }
    double Ratio() const { return m_ratio; }
    void SetRatio(double ratio) { m_ratio = ratio; }
    TPart* Part() const { return m_part; }
    void SetPart(TPart* part) { m_part = part; }
    plat::TStringList* Items() const { return m_items; }
    // Returns the caption, so the value follows SetCaption; there is no member behind it.
    const std::string& Secret() const { return m_caption; }

    std::string Hint;
    plat::TNotifyEvent OnClick;
    TSizeEvent OnResize;

    void HandleClick(plat::TObject* sender);
    // Doubles the caller's variable through the reference, so 21 comes back as 42.
    void HandleResize(plat::TObject* sender, int& size);

    int Clicks = 0;
    // Not owned and not cleared when the sender dies, so it may be followed only while the sender
    // lives.
    plat::TObject* LastSender = nullptr;

private:
    std::string m_caption;
    int m_width = 50;
    bool m_visible = true;
    TShape m_shape = TShape::shCircle;
    TShapes m_shapes;
    std::int32_t m_colour = 0;
    double m_ratio = 0;
    TPart* m_part = nullptr;
    plat::TStringList* m_items = new plat::TStringList;
};

// Hides Width with another default and adds a property of its own.
class TBigWidget : public TWidget {
    PLAT_CLASS(TBigWidget)
    int Depth = 0;
};

class TAbstractThing : public plat::TObject {
    PLAT_CLASS(TAbstractThing)
    virtual void Run() = 0;
};

} // namespace rttitest
