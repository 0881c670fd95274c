#pragma once

#include <string>
#include <vector>

namespace kestor::testing {

// A real X display for the desktop tests: Xvfb on a free display number
// with the openbox window manager on it and a session bus beside it; all
// stopped with the object.
// Input goes in as real X events through xdotool (XTEST).
class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Empty when the X tools are installed, else the one that is missing:
    // the desktop tests are skipped on such a machine.
    const std::string& Missing() const { return m_missing; }
    // Empty when the display and its window manager run, else why not: on a
    // machine with the tools that is a failure, not a reason to skip.
    const std::string& Problem() const { return m_problem; }
    const std::string& Display() const { return m_display; }

    // The first visible window whose title matches the pattern (xdotool's
    // regular expression), waiting up to the timeout; 0 when none came.
    unsigned long WaitForWindow(const std::string& titlePattern, int timeoutMs = 15000) const;
    // Whether the window went away, waiting up to the timeout for it to go.
    bool WaitUntilGone(unsigned long window, int timeoutMs = 15000) const;
    // Every visible window of the class.
    std::vector<unsigned long> Windows(const std::string& windowClass) const;
    // The visible windows of the class once there are `count` of them,
    // waiting up to the timeout; what there is then, at the latest.
    std::vector<unsigned long> WaitForWindows(const std::string& windowClass, std::size_t count,
                                              int timeoutMs = 15000) const;
    std::string Title(unsigned long window) const;
    // What the window tells the window manager in one property, as xprop
    // prints it ("NAME(TYPE) = ..."; "NAME:  not found." when unset).
    std::string Property(unsigned long window, const std::string& name) const;
    // Puts the focus on the window, through the window manager.
    void Activate(unsigned long window) const;
    void Type(const std::string& text) const;
    void Key(const std::string& keys) const; // e.g. "Tab", "alt+F4"
    // A left click at a point of the window's client area.
    void Click(unsigned long window, int x, int y) const;
    void Screenshot(const std::string& pngFile) const;

private:
    // Runs a command of the X tools against the display; answers its output.
    std::string Tool(const std::vector<std::string>& args) const;

    std::string m_missing;
    std::string m_problem;
    std::string m_display;
    int m_xvfb = -1;
    int m_windowManager = -1;
    int m_bus = -1;
};

} // namespace kestor::testing
