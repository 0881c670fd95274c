/*
 * Declares a status bar, its collection of panels and the single panel. The bar owns the
 * collection, and the collection keeps a plain pointer back so that it can ask for a repaint.
 * Panels hold only settings; their position is worked out by the bar, since it depends on the
 * panels before them.
 */
#pragma once

#include "platform/classes/Collection.h"
#include "platform/ui/WinControl.h"

namespace plat {

// Needed ahead of its definition because TStatusPanels points back to the bar.
class TStatusBar;

enum class TStatusPanelStyle { psText, psOwnerDraw };
enum class TStatusPanelBevel { pbNone, pbLowered, pbRaised };

class TStatusPanel : public TCollectionItem {
    PLAT_CLASS(TStatusPanel)

    explicit TStatusPanel(TCollection* collection);

    const std::string& Text() const { return m_text; }
    void SetText(const std::string& text);
    int Width() const { return m_width; }
    void SetWidth(int width);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    TStatusPanelBevel Bevel() const { return m_bevel; }
    void SetBevel(TStatusPanelBevel bevel);
    TStatusPanelStyle Style() const { return m_style; }
    void SetStyle(TStatusPanelStyle style);
    void Assign(const TPersistent& source) override;

private:
    std::string m_text;
    // Not used for placing the last panel, which fills what is left of the bar.
    int m_width = 50;
    TAlignment m_alignment = taLeftJustify;
    TStatusPanelBevel m_bevel = TStatusPanelBevel::pbLowered;
    TStatusPanelStyle m_style = TStatusPanelStyle::psText;
};

class TStatusPanels : public TCollection {
    PLAT_CLASS(TStatusPanels)

    explicit TStatusPanels(TStatusBar* bar);

    // The cast relies on the constructor handing TStatusPanel's class to TCollection as the item
    // class.
    TStatusPanel* Items(int index) const { return static_cast<TStatusPanel*>(TCollection::Items(index)); }
    TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }

protected:
    void Update(TCollectionItem* item) override;

private:
    // Not owned; the bar owns this collection, so the pointer must not be deleted here.
    TStatusBar* m_bar;
};

using TDrawPanelEvent = TEvent<TStatusBar*, TStatusPanel*, TRect>;

// The bar at the bottom of a form: panels side by side, or one simple text.
class TStatusBar : public TWinControl {
    PLAT_CLASS(TStatusBar)

    explicit TStatusBar(TComponent* owner);
    ~TStatusBar() override;

    TCanvas& Canvas() { return ControlCanvas(); }
    TStatusPanels& Panels() { return *m_panels; }
    TStatusPanels* PanelsObject() const { return m_panels.get(); }
    void SetPanels(TStatusPanels* panels);
    bool SimplePanel() const { return m_simplePanel; }
    // Switching modes keeps the panels and the simple text; it only decides which of them is
    // painted.
    void SetSimplePanel(bool simple) { m_simplePanel = simple; Invalidate(); }
    const std::string& SimpleText() const { return m_simpleText; }
    void SetSimpleText(const std::string& text) { m_simpleText = text; Invalidate(); }
    bool SizeGrip() const { return m_sizeGrip; }
    void SetSizeGrip(bool grip) { m_sizeGrip = grip; Invalidate(); }
    // The rectangle of a panel; the last one takes the rest of the bar.
    TRect PanelRect(int index) const;

    // Raised during painting, for psOwnerDraw panels only and not in simple mode. The rectangle is
    // already shrunk to lie inside the bevel.
    TDrawPanelEvent OnDrawPanel;

protected:
    void PaintWindow(TCanvas& canvas) override;

private:
    std::unique_ptr<TStatusPanels> m_panels;
    bool m_simplePanel = false;
    std::string m_simpleText;
    bool m_sizeGrip = true;
};

} // namespace plat
