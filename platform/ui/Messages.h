#pragma once

#include <cstdint>

namespace plat {

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
// A window handle: an integer that the platform maps to its control.
using HWND = std::intptr_t;

struct TMessage {
    unsigned Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// Window messages. Key messages carry the virtual key (or the character
// byte) in WParam and the shift state in LParam; mouse messages carry the
// shift state in WParam and the client point packed by MakeLParam.
enum : unsigned {
    WM_NULL = 0x0000,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_PAINT = 0x000F, // WParam: the ISurface to paint on
    WM_CLOSE = 0x0010,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_MOUSEWHEEL = 0x020A,
    WM_USER = 0x0400,

    // Notifications among the platform's own controls.
    CM_BASE = 0xB000,
    CM_ACTIVATE = CM_BASE + 0,
    CM_DEACTIVATE = CM_BASE + 1,
    CM_DIALOGKEY = CM_BASE + 2, // WParam key, LParam shift; Result 1 when handled
    CM_DIALOGCHAR = CM_BASE + 3, // WParam character, LParam shift; Result 1 when handled
    CM_ENTER = CM_BASE + 4,
    CM_EXIT = CM_BASE + 5,
    CM_ENABLEDCHANGED = CM_BASE + 6,
    CM_VISIBLECHANGED = CM_BASE + 7,
    CM_FONTCHANGED = CM_BASE + 8,
    CM_COLORCHANGED = CM_BASE + 9,
    CM_TEXTCHANGED = CM_BASE + 10,
    CM_PARENTFONTCHANGED = CM_BASE + 11,
    CM_PARENTCOLORCHANGED = CM_BASE + 12,
    CM_FOCUSCHANGED = CM_BASE + 13, // LParam: the control that got the focus
    CM_RELEASE = CM_BASE + 14,
    CM_MOUSEENTER = CM_BASE + 15,
    CM_MOUSELEAVE = CM_BASE + 16,
    CM_CTL3DCHANGED = CM_BASE + 17,
    CM_SYSCOLORCHANGE = CM_BASE + 18,
    CM_BUTTONPRESSED = CM_BASE + 19, // WParam group index, LParam the button
    // Typed text from the toolkit: WParam points to a std::u16string, LParam
    // is the shift state. The control that receives the keys encodes it by
    // its font's character set into WM_CHAR (with Alt: WM_SYSCHAR) bytes.
    CM_TEXTINPUT = CM_BASE + 20,
    // The toolkit asks for the hint at a point: WParam points to a THintInfo;
    // Result 1 when a hint is to be shown.
    CM_HINTSHOW = CM_BASE + 21,
};

// WParam of WM_SIZE.
enum : unsigned { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

inline bool IsMouseMessage(unsigned msg)
{
    return msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN
        || msg == WM_RBUTTONUP || msg == WM_MOUSEMOVE;
}

inline LPARAM MakeLParam(int lo, int hi) { return LPARAM((std::uint32_t(std::uint16_t(lo))) | (std::uint32_t(std::uint16_t(hi)) << 16)); }
inline int LoWordSigned(LPARAM l) { return std::int16_t(std::uint16_t(l & 0xFFFF)); }
inline int HiWordSigned(LPARAM l) { return std::int16_t(std::uint16_t((l >> 16) & 0xFFFF)); }

} // namespace plat
