/*
 * Maps integer window handles to controls and carries messages to them, either at once or through
 * a queue. One table, created on first use, holds the map, the next handle and the queue. Senders
 * look the control up at the moment of delivery, so a control has to be registered before messages
 * can reach it and unregistered before it is destroyed.
 */
#include "platform/ui/Handles.h"

#include "platform/ui/WinControl.h"
#include "platform/ui/WidgetSet.h"

#include <deque>
#include <unordered_map>

namespace plat {

namespace {

struct PostedMessage {
    HWND Handle;
    TMessage Message;
};

struct HandleTable {
    // The controls are not owned here.
    std::unordered_map<HWND, TWinControl*> Windows;
    // Handles run 0x10000, 0x10004 and so on, well clear of 0 and of the desktop's 1.
    HWND Next = 0x10000;
    std::deque<PostedMessage> Queue;
};

HandleTable& Table()
{
    static HandleTable table;
    return table;
}

} // namespace

HWND RegisterWindow(TWinControl* control)
{
    HandleTable& table = Table();
    HWND handle = table.Next;
    table.Next += 4;
    table.Windows[handle] = control;
    return handle;
}

// Messages already queued for the handle stay there and are dropped when their turn comes.
void UnregisterWindow(HWND handle)
{
    Table().Windows.erase(handle);
}

TWinControl* FindControl(HWND handle)
{
    auto& windows = Table().Windows;
    auto it = windows.find(handle);
    return it == windows.end() ? nullptr : it->second;
}

bool IsWindow(HWND handle)
{
    return FindControl(handle) != nullptr;
}

LRESULT SendMessage(HWND handle, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    TWinControl* control = FindControl(handle);
    return control ? control->Perform(msg, wParam, lParam) : 0;
}

bool PostMessage(HWND handle, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(handle))
        return false;
    Table().Queue.push_back({handle, TMessage{msg, wParam, lParam, 0}});
    // An event loop that is waiting has to wake up, or the message would lie in the queue until
    // something else happened.
    WidgetSet().WakeUp();
    return true;
}

bool DispatchPostedMessages()
{
    auto& queue = Table().Queue;
    // The count is taken first, so messages that handlers post meanwhile wait for the next call
    // and cannot keep this loop running. The queue is still tested on each turn, because a handler
    // may dispatch messages itself and empty it.
    std::size_t pending = queue.size();
    for (std::size_t i = 0; i < pending && !queue.empty(); ++i) {
        // Copied and removed before delivery, so a nested dispatch does not deliver it twice.
        PostedMessage posted = queue.front();
        queue.pop_front();
        // The window may have gone since the message was posted.
        if (TWinControl* control = FindControl(posted.Handle))
            control->PeerMessage(posted.Message.Msg, posted.Message.WParam, posted.Message.LParam);
    }
    return pending > 0;
}

bool HasPostedMessages()
{
    return !Table().Queue.empty();
}

void UpdateWindow(HWND handle)
{
    if (TWinControl* control = FindControl(handle))
        control->Update();
}

} // namespace plat
