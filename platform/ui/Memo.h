/*
 * Declares a multi-line edit control that keeps its text as a list of lines it owns. Lines() and
 * LinesObject() hand out that same list without giving up ownership, so callers must not free it.
 * The wrap and scroll bar setters also repaint the control, while the setters for return and tab
 * only store a flag.
 */
#pragma once

#include "platform/core/StringList.h"
#include "platform/ui/Edit.h"

#include <memory>

namespace plat {

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line edit whose text is its Lines joined by CR LF.
class TMemo : public TCustomEdit {
    PLAT_CLASS(TMemo)

    explicit TMemo(TComponent* owner);
    ~TMemo() override;

    TStringList& Lines() { return *m_lines; }
    TStringList* LinesObject() const { return m_lines.get(); }
    void SetLines(TStringList* lines);
    bool WantReturns() const { return m_wantReturns; }
    void SetWantReturns(bool want) { m_wantReturns = want; }
    bool WantTabs() const { return m_wantTabs; }
    void SetWantTabs(bool want) { m_wantTabs = want; }
    bool WordWrap() const { return m_wordWrap; }
    // Invalidate runs on each call, even when wrap equals the current value.
    void SetWordWrap(bool wrap) { m_wordWrap = wrap; Invalidate(); }
    TScrollStyle ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(TScrollStyle style) { m_scrollBars = style; Invalidate(); }

protected:
    void Change() override;
    void PaintWindow(TCanvas& canvas) override;
    bool WantsKey(std::uint16_t key, TShiftState shift) const override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void CharInput(char ch) override;

private:
    void LinesChanged();

    std::unique_ptr<TStringList> m_lines;
    bool m_wantReturns = true;
    bool m_wantTabs = false;
    bool m_wordWrap = true;
    TScrollStyle m_scrollBars = TScrollStyle::ssNone;
    bool m_syncing = false;
};

} // namespace plat
