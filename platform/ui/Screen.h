#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/GraphicsTypes.h"

#include <memory>
#include <vector>

namespace plat {

class TCustomForm;
class TWinControl;

// The desktop as the program sees it: its forms, the active one, the
// shared fonts of icons, hints and menus, and the cursor.
class TScreen {
public:
    TScreen();

    int FormCount() const { return int(m_forms.size()); }
    TCustomForm* Forms(int index) const { return m_forms.at(std::size_t(index)); }
    TCustomForm* ActiveForm() const { return m_activeForm; }
    TWinControl* ActiveControl() const;

    TFont& IconFont() { return *m_iconFont; }
    TFont& HintFont() { return *m_hintFont; }
    TFont& MenuFont() { return *m_menuFont; }

    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor cursor);
    int Width() const;
    int Height() const;

    // Kept by the forms themselves.
    void AddForm(TCustomForm* form);
    void RemoveForm(TCustomForm* form);
    void SetActiveForm(TCustomForm* form);
    void FormDeactivated(TCustomForm* form);

private:
    std::vector<TCustomForm*> m_forms;
    TCustomForm* m_activeForm = nullptr;
    std::unique_ptr<TFont> m_iconFont;
    std::unique_ptr<TFont> m_hintFont;
    std::unique_ptr<TFont> m_menuFont;
    TCursor m_cursor = crDefault;
};

TScreen& Screen();

} // namespace plat
