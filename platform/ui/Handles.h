#pragma once

#include "platform/ui/Messages.h"

namespace plat {

class TWinControl;

// Window handles are integers the platform maps to controls. A handle stays
// unused after its window is destroyed, so a late message finds no control.
HWND RegisterWindow(TWinControl* control);
// The handle that stands for the desktop (no control has it).
constexpr HWND DesktopWindow() { return 1; }
void UnregisterWindow(HWND handle);
TWinControl* FindControl(HWND handle);
bool IsWindow(HWND handle);

// Sent messages run at once; unknown handles answer 0.
LRESULT SendMessage(HWND handle, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Posted messages wait in the queue until the event loop delivers them;
// false for an unknown handle.
bool PostMessage(HWND handle, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Delivers the messages posted before the call, in order; true when there were any.
bool DispatchPostedMessages();
bool HasPostedMessages();
// Asks the window to paint what is invalid now (unknown handles are ignored).
void UpdateWindow(HWND handle);

} // namespace plat
