/*
 * Keeps the list of forms and the active one, and asks the widget set for the size and the cursor.
 * SetActiveForm moves a form to the front, and FormDeactivated relies on that order to pick a
 * successor.
 */
#include "platform/ui/Screen.h"

#include "platform/ui/Form.h"
#include "platform/ui/WidgetSet.h"

#include <algorithm>

namespace plat {

TScreen::TScreen()
    : m_iconFont(std::make_unique<TFont>())
    , m_hintFont(std::make_unique<TFont>())
    , m_menuFont(std::make_unique<TFont>())
{
}

TWinControl* TScreen::ActiveControl() const
{
    return m_activeForm ? m_activeForm->ActiveControl() : nullptr;
}

void TScreen::SetCursor(TCursor cursor)
{
    m_cursor = cursor;
    WidgetSet().SetScreenCursor(cursor);
}

int TScreen::Width() const
{
    return WidgetSet().ScreenSize().cx;
}

int TScreen::Height() const
{
    return WidgetSet().ScreenSize().cy;
}

void TScreen::AddForm(TCustomForm* form)
{
    m_forms.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form)
{
    std::erase(m_forms, form);
    // Cleared so that no pointer to a removed form remains.
    if (m_activeForm == form)
        m_activeForm = nullptr;
}

void TScreen::SetActiveForm(TCustomForm* form)
{
    // The active form goes to the front of the list, as the window order has it.
    auto it = std::find(m_forms.begin(), m_forms.end(), form);
    // The others keep their order: activating C in A, B, C gives C, A, B. A form not in the list
    // moves nothing.
    if (it != m_forms.end())
        std::rotate(m_forms.begin(), it, it + 1);
    m_activeForm = form;
}

void TScreen::FormDeactivated(TCustomForm* form)
{
    if (m_activeForm != form)
        return;
    m_activeForm = nullptr;
    // The first visible form found is the one most recently activated.
    for (TCustomForm* other : m_forms)
        if (other != form && other->Visible()) {
            m_activeForm = other;
            break;
        }
}

TScreen& Screen()
{
    // Never deleted, so it remains usable while other objects are destroyed at exit.
    static TScreen* screen = new TScreen();
    return *screen;
}

} // namespace plat
