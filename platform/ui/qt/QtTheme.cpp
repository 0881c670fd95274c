/*
 * Draws parts of standard controls through the application's QStyle and builds the palette that
 * goes with them. DrawThemeElement() picks the style call for an element; MakeOption() fills in
 * the rectangle, state flags and palette those calls read, and some elements add what is special
 * to them. Only the two shade panels are drawn without the style. The painter belongs to the
 * caller and gets its settings back afterwards.
 */
#include "platform/ui/qt/QtTheme.h"

#include "platform/ui/qt/QtSurface.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

namespace plat::qt {

namespace {

QStyle::State StateFlags(const ThemeState& state)
{
    QStyle::State flags = QStyle::State_None;
    if (state.Enabled)
        flags |= QStyle::State_Enabled;
    flags |= state.Pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    // Mixed wins over Checked: a box with both set gets only NoChange, neither On nor Off.
    if (state.Mixed)
        flags |= QStyle::State_NoChange;
    else
        flags |= state.Checked ? QStyle::State_On : QStyle::State_Off;
    if (state.Focused)
        flags |= QStyle::State_HasFocus;
    if (state.Hot)
        flags |= QStyle::State_MouseOver;
    if (state.Selected)
        flags |= QStyle::State_Selected;
    return flags;
}

template <class Option>
Option MakeOption(const QRect& rect, const ThemeState& state)
{
    Option option;
    option.rect = rect;
    option.state = StateFlags(state);
    option.palette = QApplication::palette();
    // Styles read colours from the palette's current group, so the state flag alone would not grey
    // the part.
    if (!state.Enabled)
        option.palette.setCurrentColorGroup(QPalette::Disabled);
    return option;
}

void DrawButton(QPainter& painter, QStyle* style, const QRect& rect, const ThemeState& state)
{
    auto option = MakeOption<QStyleOptionButton>(rect, state);
    if (state.Default)
        option.features |= QStyleOptionButton::DefaultButton;
    // Only the button's face and frame are drawn here; caption and icon are no part of this style
    // element.
    style->drawControl(QStyle::CE_PushButtonBevel, &option, &painter);
}

void DrawToolButton(QPainter& painter, QStyle* style, const QRect& rect, const ThemeState& state)
{
    // A flat button shows nothing until it is hot, pressed or checked, so the caller's background
    // stays visible.
    if (state.Flat && !state.Hot && !state.Pressed && !state.Checked)
        return;
    auto option = MakeOption<QStyleOption>(rect, state);
    // A checked button looks held down even while it is not being pressed.
    if (state.Checked)
        option.state |= QStyle::State_Sunken;
    style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter);
}

void DrawTab(QPainter& painter, QStyle* style, const QRect& rect, const ThemeState& state)
{
    auto option = MakeOption<QStyleOptionTab>(rect, state);
    option.shape = QTabBar::RoundedNorth;
    // Each tab is drawn on its own with no knowledge of its neighbours, so all take the shape of a
    // middle one.
    option.position = QStyleOptionTab::Middle;
    if (state.Selected)
        option.state |= QStyle::State_Selected;
    style->drawControl(QStyle::CE_TabBarTabShape, &option, &painter);
}

} // namespace

void DrawThemeElement(QPainter& painter, ThemeElement element, const QRect& rect, const ThemeState& state)
{
    // A status panel pushed past the bar's edge or a bevel nested deeper than
    // its panel is wide ends up with no room: it shows nothing, and Qt's
    // shade panels warn on every paint of one.
    if (rect.isEmpty())
        return;
    QStyle* style = QApplication::style();
    QPalette palette = QApplication::palette();
    // Surfaces keep their painter open between calls, so a pen, clip or shift left behind by the
    // style would carry over into later drawing.
    painter.save();
    switch (element) {
    case ThemeElement::PushButton:
        DrawButton(painter, style, rect, state);
        break;
    case ThemeElement::ToolButton:
        DrawToolButton(painter, style, rect, state);
        break;
    case ThemeElement::CheckBox: {
        auto option = MakeOption<QStyleOptionButton>(rect, state);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
        break;
    }
    case ThemeElement::RadioButton: {
        auto option = MakeOption<QStyleOptionButton>(rect, state);
        style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &painter);
        break;
    }
    case ThemeElement::EditFrame: {
        auto option = MakeOption<QStyleOptionFrame>(rect, state);
        option.lineWidth = 1;
        option.state |= QStyle::State_Sunken;
        style->drawPrimitive(QStyle::PE_FrameLineEdit, &option, &painter);
        break;
    }
    case ThemeElement::TabPane: {
        auto option = MakeOption<QStyleOptionTabWidgetFrame>(rect, state);
        option.shape = QTabBar::RoundedNorth;
        style->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter);
        break;
    }
    case ThemeElement::Tab:
        DrawTab(painter, style, rect, state);
        break;
    case ThemeElement::HeaderSection: {
        auto option = MakeOption<QStyleOptionHeader>(rect, state);
        style->drawControl(QStyle::CE_HeaderSection, &option, &painter);
        break;
    }
    case ThemeElement::ComboBox: {
        auto option = MakeOption<QStyleOptionComboBox>(rect, state);
        option.subControls = QStyle::SC_All;
        // Draws the frame, field and arrow; the chosen text is not part of it.
        style->drawComplexControl(QStyle::CC_ComboBox, &option, &painter);
        break;
    }
    case ThemeElement::PanelRaised:
    case ThemeElement::PanelLowered:
        // Without a fill brush only the one-pixel edge is drawn and the inside stays as it is. The
        // state plays no part here.
        qDrawShadePanel(&painter, rect, palette, element == ThemeElement::PanelLowered, 1);
        break;
    case ThemeElement::SizeGrip: {
        auto option = MakeOption<QStyleOptionSizeGrip>(rect, state);
        option.corner = Qt::BottomRightCorner;
        style->drawControl(QStyle::CE_SizeGrip, &option, &painter);
        break;
    }
    }
    painter.restore();
}

QPalette SchemePalette()
{
    QPalette palette;
    // Active and inactive colours are the same, so parts do not change when their window loses the
    // focus.
    auto set = [&palette](QPalette::ColorRole role, TColor color) {
        palette.setColor(QPalette::Active, role, ToQColor(ColorToRGB(color)));
        palette.setColor(QPalette::Inactive, role, ToQColor(ColorToRGB(color)));
    };
    set(QPalette::Window, clBtnFace);
    set(QPalette::Button, clBtnFace);
    set(QPalette::Base, clWindow);
    set(QPalette::Text, clWindowText);
    set(QPalette::WindowText, clWindowText);
    set(QPalette::ButtonText, clBtnText);
    set(QPalette::Highlight, clHighlight);
    set(QPalette::HighlightedText, clHighlightText);
    set(QPalette::Light, clBtnHighlight);
    set(QPalette::Midlight, cl3DLight);
    set(QPalette::Mid, clBtnShadow);
    set(QPalette::Dark, clBtnShadow);
    set(QPalette::Shadow, cl3DDkShadow);
    set(QPalette::ToolTipBase, clInfoBk);
    set(QPalette::ToolTipText, clInfoText);
    // Disabled parts get grey text on the button face, also in fields, whose base is clWindow when
    // enabled. Roles not named here keep the values of the default palette.
    palette.setColor(QPalette::Disabled, QPalette::Text, ToQColor(ColorToRGB(clGrayText)));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, ToQColor(ColorToRGB(clGrayText)));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, ToQColor(ColorToRGB(clGrayText)));
    palette.setColor(QPalette::Disabled, QPalette::Button, ToQColor(ColorToRGB(clBtnFace)));
    palette.setColor(QPalette::Disabled, QPalette::Window, ToQColor(ColorToRGB(clBtnFace)));
    palette.setColor(QPalette::Disabled, QPalette::Base, ToQColor(ColorToRGB(clBtnFace)));
    return palette;
}

} // namespace plat::qt
