#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/WinControl.h"

#include <QPoint>
#include <Qt>

#include <gtest/gtest.h>

#include <string>

namespace plat::test {

// A 400 x 300 form, freed (with what it released) after each test.
class FormFixture : public ::testing::Test {
protected:
    FormFixture();
    ~FormFixture() override;

    // A control owned by the form and placed on it.
    template <class T>
    T* Add(int left, int top)
    {
        auto* control = new T(form);
        control->SetParent(form);
        control->SetLeft(left);
        control->SetTop(top);
        return control;
    }

    TForm* form;
};

// Real Qt input, sent to the control's own window.
void KeyClick(TWinControl& control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void TypeText(TWinControl& control, const std::string& utf8);
void MouseClick(TWinControl& control, QPoint at);
// A click on a control without window: sent to its parent's window.
void MouseClick(TControl& control);
// Paints the control's window into an image and counts pixels that differ from `background`.
int CountPixelsNot(TWinControl& control, TColor background, const TRect& area);

} // namespace plat::test
