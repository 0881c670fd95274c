/*
 * Translates keys, modifiers and mouse buttons between Qt's codes and the controls' virtual keys
 * and shift flags. Both key directions search one table first and then fall back on arithmetic for
 * the ranges that run in parallel.
 */
#include "platform/ui/qt/QtKeys.h"

#include <utility>

namespace plat::qt {

namespace {

// Order matters for QtKey, which takes the first match: VK_TAB gives Key_Tab rather than
// Key_Backtab, and VK_RETURN gives Key_Return rather than Key_Enter.
constexpr std::pair<int, std::uint16_t> kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
};

} // namespace

std::uint16_t VirtualKey(int qtKey)
{
    for (auto [key, vk] : kKeys)
        if (key == qtKey)
            return vk;
    // Function keys are consecutive on both sides, so F5 becomes VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return std::uint16_t(VK_F1 + (qtKey - Qt::Key_F1));
    // Letters and digits have the same code in both sets, namely their ASCII value.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return std::uint16_t(qtKey);
    return 0;
}

int QtKey(std::uint16_t virtualKey)
{
    for (auto [key, vk] : kKeys)
        if (vk == virtualKey)
            return key;
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12)
        return Qt::Key_F1 + (virtualKey - VK_F1);
    // A key outside the table and the function keys passes through unchanged.
    return virtualKey;
}

TShiftState ShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

} // namespace plat::qt
