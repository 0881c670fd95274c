/*
 * Template helpers that append shared groups of published properties to a class's builder. Each
 * takes the builder by reference, chains its entries onto it and returns it, so a class can call
 * several in turn on one builder and add its own entries in between, before Build. The accessors
 * are those of TControl, except in Focus, which uses TWinControl and so suits windowed controls
 * only.
 */
#pragma once

// Helpers for the property tables of controls: the groups of published
// properties that most controls share, added to a class's one table.

#include "platform/rtti/ClassBuilder.h"
#include "platform/ui/Menus.h"
#include "platform/ui/WinControl.h"

namespace plat::props {

// Align, Color, Ctl3D, Enabled, Font, ParentColor, ParentCtl3D, ParentFont,
// ParentShowHint, PopupMenu, ShowHint, Visible.
template <class B>
B& Appearance(B& b)
{
    // A Stored condition belongs to the entry just before it. Color and Font are stored only while
    // the control does not follow its parent: a followed value is copied again by SetParent, and
    // setting a stored colour through SetColor would switch ParentColor off.
    return b.Ordinal("Align", &TControl::Align, &TControl::SetAlign, AlignTypeInfo(), TAlign::alNone)
        .Ordinal("Color", &TControl::Color, &TControl::SetColor, ColorTypeInfo())
        .Stored([](const TControl& c) { return !c.ParentColor(); })
        .Boolean("Ctl3D", &TControl::Ctl3D, &TControl::SetCtl3D, true)
        .Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
        .Object("Font", &TControl::FontObject, &TControl::SetFont)
        .Stored([](const TControl& c) { return !c.ParentFont(); })
        .Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
        .Boolean("ParentCtl3D", &TControl::ParentCtl3D, &TControl::SetParentCtl3D, true)
        .Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
        .Boolean("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true)
        .Object("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
        .Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false)
        .Boolean("Visible", &TControl::Visible, &TControl::SetVisible, true);
}

template <class B>
B& Caption(B& b)
{
    return b.String("Caption", &TControl::Caption, &TControl::SetCaption);
}

template <class B>
B& Text(B& b)
{
    return b.String("Text", &TControl::Text, &TControl::SetText);
}

// OnClick, OnDblClick, OnMouseDown, OnMouseMove, OnMouseUp.
template <class B>
B& MouseEvents(B& b)
{
    return b.Event("OnClick", &TControl::OnClick, "TNotifyEvent")
        .Event("OnDblClick", &TControl::OnDblClick, "TNotifyEvent")
        .Event("OnMouseDown", &TControl::OnMouseDown, "TMouseEvent")
        .Event("OnMouseMove", &TControl::OnMouseMove, "TMouseMoveEvent")
        .Event("OnMouseUp", &TControl::OnMouseUp, "TMouseEvent");
}

// TabOrder, TabStop, OnEnter, OnExit, OnKeyDown, OnKeyPress, OnKeyUp.
template <class B>
B& Focus(B& b, bool tabStop)
{
    // The tabStop argument is the default recorded for TabStop, so it should agree with what the
    // class's constructor sets; TCustomEdit turns TabStop on and TEdit passes true.
    return b.Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
        .Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, tabStop)
        .Event("OnEnter", &TWinControl::OnEnter, "TNotifyEvent")
        .Event("OnExit", &TWinControl::OnExit, "TNotifyEvent")
        .Event("OnKeyDown", &TWinControl::OnKeyDown, "TKeyEvent")
        .Event("OnKeyPress", &TWinControl::OnKeyPress, "TKeyPressEvent")
        .Event("OnKeyUp", &TWinControl::OnKeyUp, "TKeyEvent");
}

} // namespace plat::props
