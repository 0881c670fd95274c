#pragma once

#include "platform/ui/WinControl.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

class TTreeView;
class TTreeNodes;

// One node of a tree: its text and its children, which it owns.
class TTreeNode {
public:
    TTreeNode(TTreeNodes& owner, TTreeNode* parent, std::string text);

    const std::string& Text() const { return m_text; }
    void SetText(const std::string& text);
    TTreeNode* Parent() const { return m_parent; }
    int Count() const { return int(m_children.size()); }
    bool HasChildren() const { return !m_children.empty(); }
    TTreeNode* Item(int index) const;
    int Index() const;
    int Level() const;
    bool Expanded() const { return m_expanded; }
    void SetExpanded(bool expanded);
    void Expand() { SetExpanded(true); }
    void Collapse() { SetExpanded(false); }
    bool Selected() const;
    void SetSelected(bool selected);
    void* Data() const { return m_data; }
    void SetData(void* data) { m_data = data; }
    // Shown: every parent is expanded.
    bool IsVisible() const;
    void Delete();

private:
    friend class TTreeNodes;
    TTreeNodes& m_owner;
    TTreeNode* m_parent;
    std::string m_text;
    std::vector<std::unique_ptr<TTreeNode>> m_children;
    bool m_expanded = false;
    void* m_data = nullptr;
};

class TTreeNodes {
public:
    explicit TTreeNodes(TTreeView& view) : m_view(view) {}

    // A node after the last sibling of `sibling` (a root node when none).
    TTreeNode* Add(TTreeNode* sibling, const std::string& text);
    TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
    void Delete(TTreeNode* node);
    void Clear();
    // All nodes, depth first.
    int Count() const;
    TTreeNode* Item(int index) const;
    TTreeNode* GetFirstNode() const { return m_roots.empty() ? nullptr : m_roots.front().get(); }
    int RootCount() const { return int(m_roots.size()); }
    TTreeNode* Root(int index) const { return m_roots.at(std::size_t(index)).get(); }
    TTreeView& View() const { return m_view; }
    // Depth first; with visibleOnly the children of collapsed nodes are left out.
    void Collect(std::vector<TTreeNode*>& list, bool visibleOnly) const;

private:
    friend class TTreeNode;
    std::vector<std::unique_ptr<TTreeNode>>& SiblingsOf(TTreeNode* parent);

    TTreeView& m_view;
    std::vector<std::unique_ptr<TTreeNode>> m_roots;
};

using TTVChangedEvent = TEvent<TObject*, TTreeNode*>;

// Nodes in levels with buttons to expand them; one node is selected.
class TTreeView : public TWinControl {
    PLAT_CLASS(TTreeView)

    explicit TTreeView(TComponent* owner);
    ~TTreeView() override;

    TTreeNodes& Items() { return m_items; }
    TTreeNode* Selected() const { return m_selected; }
    void SetSelected(TTreeNode* node);
    int Indent() const { return m_indent; }
    void SetIndent(int indent) { m_indent = std::max(indent, 4); Invalidate(); }
    bool ShowButtons() const { return m_showButtons; }
    void SetShowButtons(bool show) { m_showButtons = show; Invalidate(); }
    bool ShowLines() const { return m_showLines; }
    void SetShowLines(bool show) { m_showLines = show; Invalidate(); }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // The shown node at a client point, none when there is none.
    TTreeNode* GetNodeAt(int x, int y) const;
    std::vector<TTreeNode*> VisibleNodes() const;

    TTVChangedEvent OnChange;

protected:
    void PaintWindow(TCanvas& canvas) override;
    bool WantsKey(std::uint16_t key, TShiftState shift) const override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    void NodeRemoved(TTreeNode* node);
    int RowHeight() const;

    TTreeNodes m_items;
    TTreeNode* m_selected = nullptr;
    int m_indent = 19;
    bool m_showButtons = true;
    bool m_showLines = true;
    bool m_readOnly = false;
};

} // namespace plat
