// The layouts of the selection panel: where its parts go for each style.
#include "controls/SelectPnl.h"

namespace qvx {

using namespace plat;

int TSelectPanel::TextHeight(const std::string& text) const
{
    TCanvas measure;
    measure.Font().Assign(Font());
    // An empty text is measured as one blank, so an empty caption still takes up a line's height
    // and the parts below it do not move up.
    return measure.TextHeight(text.empty() ? " " : text);
}

int TSelectPanel::TextWidth(const std::string& text) const
{
    TCanvas measure;
    measure.Font().Assign(Font());
    return measure.TextWidth(text);
}

void TSelectPanel::Resized()
{
    TGroupBox::Resized();
    if (!m_arranging)
        Arrange();
}

void TSelectPanel::Arrange()
{
    ArrangeFor(m_style);
}

void TSelectPanel::PlacePanels(TPanel* front, TPanel* back, int left, int top, int width, int height)
{
    // Both panels get the same rectangle and nothing else: visibility is not changed, and front
    // and back differ only in which is sized first.
    front->SetBounds(left, top, width, height);
    back->SetBounds(left, top, width, height);
}

void TSelectPanel::ArrangeFor(TSelectStyle style)
{
    if (!m_rangePanel || m_arranging)
        return;
    // No return may be added between here and the end without clearing m_arranging, or every later
    // layout would stop at the test above.
    m_arranging = true;
    SizeCheckBox();
    int captionHeight = TextHeight(Caption());
    int bevel = m_rangePanel->BevelWidth();
    switch (style) {
    case TSelectStyle::sp_Range:
    case TSelectStyle::sp_Discrete: {
        m_choiceCheckBox->SetVisible(false);
        // With Width 200, Height 105, a bevel of 1 and a caption 13 high, top is 16 and the panels
        // become 195 wide and 86 high.
        int top = captionHeight + 3;
        int width = Width() - 2 - bevel - 2;
        int height = Height() - top - bevel - 2;
        bool range = style == TSelectStyle::sp_Range;
        PlacePanels(range ? m_rangePanel : m_listPanel, range ? m_listPanel : m_rangePanel, 2, top, width, height);
        if (!range)
            ArrangeList();
        else if (m_useVertical)
            ArrangeRangeVertical();
        else
            ArrangeRangeHorizontal();
        break;
    }
    case TSelectStyle::sp_UserChoice: {
        m_choiceCheckBox->SetVisible(true);
        m_choiceCheckBox->SetBounds(16, captionHeight + 1, m_choiceCheckBox->Width(), m_choiceCheckBox->Height());
        int top = m_choiceCheckBox->Top() + TextHeight(m_choiceCheckBox->Caption()) + 2;
        TPanel* inUse = m_userChoice ? m_rangePanel : m_listPanel;
        TPanel* other = m_userChoice ? m_listPanel : m_rangePanel;
        PlacePanels(inUse, other, 2, top, Width() - 4, Height() - top - 2);
        // Both contents are arranged, in use or not, so the other panel is already laid out when
        // the choice switches to it.
        ArrangeRangeVertical();
        ArrangeList();
        break;
    }
    }
    m_arranging = false;
}

void TSelectPanel::ArrangeRangeHorizontal()
{
    int w = m_rangePanel->Width();
    int h = m_rangePanel->Height();
    bool buttons = m_canOpenWin;
    m_fromLabel->SetCaption(Word(*m_beginWords, 0));
    m_toLabel->SetCaption(Word(*m_finalWords, 0));
    int top = (h - m_fromEdit->Height()) / 2;
    m_fromLabel->SetBounds(2, top, m_fromLabel->Width(), m_fromLabel->Height());
    int labels = m_fromLabel->Left() + m_fromLabel->Width() + m_toLabel->Width();
    // The edits share equally what labels, buttons and gaps leave. With w 300, a from label ending
    // at 22, a to label 20 wide and buttons of 20, each gets (300 - 42 - 20 - 20 - 8) / 2 = 105.
    int editWidth = buttons ? (w - labels - m_fromButton->Width() - m_toButton->Width() - 8) / 2 : (w - labels - 4) / 2;
    auto right = [](const TControl* c) { return c->Left() + c->Width(); };
    m_fromEdit->SetBounds(right(m_fromLabel) + 1, top, editWidth, m_fromEdit->Height());
    m_fromButton->SetBounds(right(m_fromEdit) + 2, top, m_fromButton->Width(), m_fromButton->Height());
    // Without lookup buttons the to label takes the room of the from button. That button is still
    // given bounds here, so it has to be hidden then.
    int toLabelLeft = buttons ? right(m_fromButton) + 2 : right(m_fromEdit) + 4;
    m_toLabel->SetBounds(toLabelLeft, top, m_toLabel->Width(), m_toLabel->Height());
    m_toEdit->SetBounds(right(m_toLabel) + 2, top, editWidth, m_toEdit->Height());
    m_toButton->SetBounds(right(m_toEdit) + 2, top, m_toButton->Width(), m_toButton->Height());
}

void TSelectPanel::ArrangeRangeVertical()
{
    int w = m_rangePanel->Width();
    int h = m_rangePanel->Height();
    m_fromLabel->SetCaption(Word(*m_beginWords, 1));
    m_toLabel->SetCaption(Word(*m_finalWords, 1));
    // Splits the free height in three: above, between and below the edits. With h 60 and edits 20
    // high, gap is 6 and the to row starts at 6 + 6 + 20 = 32.
    int gap = (h - m_fromEdit->Height() - m_toEdit->Height()) / 3;
    m_fromLabel->SetBounds(2, gap, m_fromLabel->Width(), m_fromLabel->Height());
    int editLeft = m_fromLabel->Left() + m_fromLabel->Width() + 2;
    int rest = w - m_fromLabel->Left() - m_fromLabel->Width();
    // Both rows share these columns, based on the from label's width alone. With w 200, that label
    // ending at 22 and a button of 20, the edits run from 24 to 178 and the buttons from 179 to
    // 199.
    int editWidth = m_canOpenWin ? rest - m_fromButton->Width() - 4 : rest - 2;
    m_fromEdit->SetBounds(editLeft, gap, editWidth, m_fromEdit->Height());
    int buttonLeft = editLeft + editWidth + 1;
    m_fromButton->SetBounds(buttonLeft, gap, m_fromButton->Width(), m_fromButton->Height());
    int toTop = gap + m_fromLabel->Top() + m_fromEdit->Height();
    m_toLabel->SetBounds(2, toTop, m_toLabel->Width(), m_toLabel->Height());
    m_toEdit->SetBounds(editLeft, toTop, editWidth, m_toEdit->Height());
    m_toButton->SetBounds(buttonLeft, toTop, m_toButton->Width(), m_toButton->Height());
}

void TSelectPanel::ArrangeList()
{
    int width = m_listPanel->Width() - m_listView->Left() - m_listButton->Width() - 3;
    m_listView->SetBounds(m_listView->Left(), 0, width, m_listPanel->Height());
    // Read back from the list view, which therefore has to be sized first; in the same way the
    // clear button needs the delete button's new Top.
    int buttonLeft = m_listView->Width() + 2;
    m_listButton->SetBounds(buttonLeft, 0, m_listButton->Width(), m_listButton->Height());
    m_deleteButton->SetBounds(buttonLeft, m_listButton->Height(), m_deleteButton->Width(), m_deleteButton->Height());
    m_clearButton->SetBounds(buttonLeft, m_deleteButton->Top() + m_deleteButton->Height(), m_clearButton->Width(),
                             m_clearButton->Height());
}

} // namespace qvx
