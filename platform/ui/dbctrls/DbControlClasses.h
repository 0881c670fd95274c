#pragma once

namespace plat {

// Registers the data-aware controls (TDBEdit, TDBCheckBox, TDBComboBox,
// TDBRadioGroup, TwwDBGrid, TDBNavigator) so that form resources create them
// by class name. Calling it again does nothing.
void RegisterDbControlClasses();

} // namespace plat
