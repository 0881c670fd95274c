/*
 * Holds a tree of text nodes and shows its expanded part as a list of rows. Each node owns its
 * children, TTreeNodes owns the roots, and the view owns TTreeNodes; links to parents and to the
 * selection are plain pointers. Painting, hit testing and keys all take their rows from Collect,
 * so they agree on which node is in which row. Before nodes are destroyed, NodeRemoved must run so
 * that the selection never points at a freed node.
 */
#include "platform/ui/TreeView.h"

#include "platform/ui/ControlProps.h"

#include <algorithm>

namespace plat {

// Only stores the links; AddChild is what puts the node into its parent's list.
TTreeNode::TTreeNode(TTreeNodes& owner, TTreeNode* parent, std::string text)
    : m_owner(owner)
    , m_parent(parent)
    , m_text(std::move(text))
{
}

void TTreeNode::SetText(const std::string& text)
{
    m_text = text;
    m_owner.View().Invalidate();
}

TTreeNode* TTreeNode::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return m_children[std::size_t(index)].get();
}

// Searches the siblings one by one, so the cost grows with their number.
int TTreeNode::Index() const
{
    auto& siblings = m_owner.SiblingsOf(m_parent);
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return int(i);
    return -1;
}

int TTreeNode::Level() const
{
    int level = 0;
    for (TTreeNode* p = m_parent; p; p = p->m_parent)
        ++level;
    return level;
}

// The selection is left alone, so collapsing a branch can hide the selected node; KeyDown allows
// for that.
void TTreeNode::SetExpanded(bool expanded)
{
    m_expanded = expanded;
    m_owner.View().Invalidate();
}

bool TTreeNode::Selected() const
{
    return m_owner.View().Selected() == this;
}

void TTreeNode::SetSelected(bool selected)
{
    // Deselecting a node that is not the selected one must not clear another node's selection.
    if (selected)
        m_owner.View().SetSelected(this);
    else if (Selected())
        m_owner.View().SetSelected(nullptr);
}

// Looks at the ancestors only: a collapsed node is itself visible, and its children are not.
// Whether the row fits in the window does not matter.
bool TTreeNode::IsVisible() const
{
    for (TTreeNode* p = m_parent; p; p = p->m_parent)
        if (!p->m_expanded)
            return false;
    return true;
}

// Destroys this object, so neither the node nor its descendants may be used after the call.
void TTreeNode::Delete()
{
    m_owner.Delete(this);
}

// A null parent stands for the top level, which lets roots and children share the same code.
std::vector<std::unique_ptr<TTreeNode>>& TTreeNodes::SiblingsOf(TTreeNode* parent)
{
    return parent ? parent->m_children : m_roots;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text)
{
    return AddChild(sibling ? sibling->Parent() : nullptr, text);
}

// The returned pointer survives later additions, since a growing vector moves only the unique_ptrs
// and not the nodes. The parent is not expanded, so the new child may stay hidden.
TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text)
{
    auto& siblings = SiblingsOf(parent);
    siblings.push_back(std::make_unique<TTreeNode>(*this, parent, text));
    m_view.Invalidate();
    return siblings.back().get();
}

void TTreeNodes::Delete(TTreeNode* node)
{
    // Must come before the erase, because it climbs parent links that may run through the nodes
    // about to be freed.
    m_view.NodeRemoved(node);
    auto& siblings = SiblingsOf(node->Parent());
    std::erase_if(siblings, [node](const std::unique_ptr<TTreeNode>& n) { return n.get() == node; });
    m_view.Invalidate();
}

void TTreeNodes::Clear()
{
    // Null means that every node is going, so any selection is dropped.
    m_view.NodeRemoved(nullptr);
    m_roots.clear();
    m_view.Invalidate();
}

// Lists each parent before its children, using a stack instead of recursion. Nodes are pushed in
// reverse so that the first sibling is popped first: roots A (with A1 and A2) and B come out as A,
// A1, A2, B. With visibleOnly, a collapsed node is listed but its children are skipped.
void TTreeNodes::Collect(std::vector<TTreeNode*>& list, bool visibleOnly) const
{
    std::vector<TTreeNode*> stack;
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        TTreeNode* node = stack.back();
        stack.pop_back();
        list.push_back(node);
        if (visibleOnly && !node->Expanded())
            continue;
        for (auto it = node->m_children.rbegin(); it != node->m_children.rend(); ++it)
            stack.push_back(it->get());
    }
}

int TTreeNodes::Count() const
{
    std::vector<TTreeNode*> all;
    Collect(all, false);
    return int(all.size());
}

// The index counts all levels in Collect's order, collapsed branches included. Each call walks the
// whole tree, so a loop over indices is costly on large trees.
TTreeNode* TTreeNodes::Item(int index) const
{
    std::vector<TTreeNode*> all;
    Collect(all, false);
    if (index < 0 || index >= int(all.size()))
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return all[std::size_t(index)];
}

const TClassInfo& TTreeView::StaticClass()
{
    static const TClassInfo& info = [] () -> const TClassInfo& {
        TClassBuilder<TTreeView, TWinControl> b("TTreeView");
        props::Appearance(b);
        b.Integer("Indent", &TTreeView::Indent, &TTreeView::SetIndent, 19)
            .Boolean("ReadOnly", &TTreeView::ReadOnly, &TTreeView::SetReadOnly, false)
            .Boolean("ShowButtons", &TTreeView::ShowButtons, &TTreeView::SetShowButtons, true)
            .Boolean("ShowLines", &TTreeView::ShowLines, &TTreeView::SetShowLines, true)
            .Event("OnChange", &TTreeView::OnChange, "TTVChangedEvent");
        props::Focus(b, true);
        props::MouseEvents(b);
        return b.Build();
    }();
    return info;
}

TTreeView::TTreeView(TComponent* owner)
    : TWinControl(owner)
    , m_items(*this)
{
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
}

TTreeView::~TTreeView()
{
    // Clear calls back into NodeRemoved and Invalidate, so it runs here, while the view's members
    // still exist.
    Destroying();
    m_items.Clear();
}

// Climbs from the selection to its root and drops the selection if the removed node is met, which
// covers deleting any ancestor. OnChange is not raised.
void TTreeView::NodeRemoved(TTreeNode* node)
{
    if (!m_selected)
        return;
    for (TTreeNode* n = m_selected; n; n = n->Parent())
        if (!node || n == node) {
            m_selected = nullptr;
            return;
        }
}

void TTreeView::SetSelected(TTreeNode* node)
{
    if (node == m_selected)
        return;
    m_selected = node;
    // Opens every ancestor so that the selected node has a row. The event follows once all state
    // is up to date, with a null node when the selection was cleared.
    for (TTreeNode* p = node ? node->Parent() : nullptr; p; p = p->Parent())
        p->SetExpanded(true);
    Invalidate();
    if (!HasState(csDestroying))
        OnChange(this, node);
}

int TTreeView::RowHeight() const
{
    // Measures on a canvas of its own, so it works outside painting. Each call repeats the
    // measurement, which is why PaintWindow keeps the result.
    TCanvas measure;
    measure.Font().Assign(Font());
    return measure.TextHeight("Wg") + 2;
}

std::vector<TTreeNode*> TTreeView::VisibleNodes() const
{
    std::vector<TTreeNode*> list;
    m_items.Collect(list, true);
    return list;
}

TTreeNode* TTreeView::GetNodeAt(int x, int y) const
{
    auto nodes = VisibleNodes();
    // With rows 15 high, y = 40 gives 38 / 15 = 2, the third row. The test for y < 2 is needed
    // because division rounds toward zero, so y = 1 would also give row 0. The x position is not
    // considered.
    int row = (y - 2) / RowHeight();
    if (y < 2 || row >= int(nodes.size()))
        return nullptr;
    return nodes[std::size_t(row)];
}

bool TTreeView::WantsKey(std::uint16_t key, TShiftState) const
{
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

void TTreeView::KeyDown(std::uint16_t& key, TShiftState shift)
{
    TWinControl::KeyDown(key, shift);
    // Fetched after the inherited call, whose handlers may have changed the tree.
    auto nodes = VisibleNodes();
    if (nodes.empty())
        return;
    auto it = std::find(nodes.begin(), nodes.end(), m_selected);
    // -1 stands for no selection or one hidden in a collapsed branch; both Down and Up then go to
    // the first row.
    int index = it == nodes.end() ? -1 : int(it - nodes.begin());
    switch (key) {
    case VK_DOWN:
        SetSelected(nodes[std::size_t(std::min(index + 1, int(nodes.size()) - 1))]);
        break;
    case VK_UP:
        SetSelected(nodes[std::size_t(std::max(index - 1, 0))]);
        break;
    case VK_RIGHT:
        if (m_selected && m_selected->HasChildren())
            m_selected->Expand();
        break;
    case VK_LEFT:
        if (m_selected && m_selected->Expanded())
            m_selected->Collapse();
        else if (m_selected && m_selected->Parent())
            SetSelected(m_selected->Parent());
        break;
    default:
        return;
    }
    // Reached for all four arrow keys, even if nothing moved; other keys return above with their
    // value intact.
    key = 0;
}

void TTreeView::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TWinControl::MouseDown(button, shift, x, y);
    TTreeNode* node = GetNodeAt(x, y);
    if (button != TMouseButton::mbLeft || !node)
        return;
    // The button column is one indent wide: at level 1 with an indent of 19 it covers x from 21 to
    // 39. A click there toggles the node and keeps the selection, while a click elsewhere in the
    // row selects it.
    int buttonLeft = 2 + node->Level() * m_indent;
    if (m_showButtons && node->HasChildren() && x >= buttonLeft && x < buttonLeft + m_indent)
        node->SetExpanded(!node->Expanded());
    else
        SetSelected(node);
}

void TTreeView::PaintWindow(TCanvas& canvas)
{
    TRect client = ClientRect();
    canvas.FillRect(client);
    int rowHeight = RowHeight();
    int top = 2;
    for (TTreeNode* node : VisibleNodes()) {
        // Tests the top edge, so a row cut off by the bottom of the window is still drawn.
        if (top >= client.Bottom)
            break;
        int left = 2 + node->Level() * m_indent;
        int midY = top + rowHeight / 2;
        if (m_showLines) {
            canvas.Pen().SetColor(clBtnShadow);
            canvas.Pen().SetStyle(TPenStyle::psDot);
            canvas.MoveTo(left + m_indent / 2, midY);
            canvas.LineTo(left + m_indent, midY);
            // The pen goes back to solid so that the button's box is not dotted. The box is drawn
            // later and covers the start of the line.
            canvas.Pen().SetStyle(TPenStyle::psSolid);
        }
        if (m_showButtons && node->HasChildren()) {
            // A 9-pixel box around the middle of the indent column: at level 0 with an indent of
            // 19 it starts at 2 + 9 - 4 = 7.
            TRect box = Bounds(left + m_indent / 2 - 4, midY - 4, 9, 9);
            canvas.Brush().SetColor(clWindow);
            canvas.Pen().SetColor(clBtnShadow);
            canvas.Rectangle(box);
            canvas.Pen().SetColor(clWindowText);
            canvas.MoveTo(box.Left + 2, midY);
            canvas.LineTo(box.Right - 2, midY);
            // The second stroke turns the minus into a plus for a collapsed node.
            if (!node->Expanded()) {
                canvas.MoveTo(box.Left + 4, box.Top + 2);
                canvas.LineTo(box.Left + 4, box.Bottom - 2);
            }
        }
        TRect text{left + m_indent, top, 0, 0};
        // DT_CALCRECT only measures, filling in the right and bottom edges. The result, widened by
        // 2 pixels each side and stretched to the row height, becomes the highlight.
        canvas.DrawText(node->Text(), text, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
        text = text.Inflate(2, 0);
        text.Bottom = top + rowHeight;
        bool selected = node == m_selected;
        canvas.Brush().SetColor(selected ? clHighlight : Color());
        canvas.FillRect(text);
        canvas.Font().SetColor(selected ? clHighlightText : Font().Color());
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        TRect inner = text.Inflate(-2, 0);
        canvas.DrawText(node->Text(), inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (selected && Focused())
            canvas.DrawFocusRect(text);
        top += rowHeight;
    }
    // The frame comes last so that rows reaching the edge do not cover it.
    if (canvas.Surface()) {
        ThemeState state;
        state.Enabled = IsEnabledChain();
        canvas.Surface()->DrawThemed(ThemeElement::EditFrame, client, state);
    }
}

} // namespace plat
