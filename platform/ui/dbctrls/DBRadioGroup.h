#pragma once

#include "platform/ui/RadioGroup.h"
#include "platform/ui/dbctrls/DataBinding.h"

#include <memory>
#include <string>

namespace plat {

// A radio group bound to one field: button i stands for Values[i] (or, when
// Values has no line i, for its caption). The field's text chooses the
// button; choosing one writes its value through the data link, and a
// binding that cannot edit refuses the choice.
class TDBRadioGroup : public TRadioGroup, public TDataBinding {
    PLAT_CLASS(TDBRadioGroup)

    explicit TDBRadioGroup(TComponent* owner);
    ~TDBRadioGroup() override;

    TStringList& Values() { return *m_values; }
    TStringList* ValuesObject() const { return m_values.get(); }
    void SetValues(TStringList* values);
    // The value of the chosen button; setting it chooses the matching one.
    const std::string& Value() const { return m_value; }
    void SetValue(const std::string& value);

    void Click() override;
    void WndProc(TMessage& message) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void KeyPress(char& key) override;

private:
    std::string ButtonValue(int index) const;
    void DataChange();

    std::unique_ptr<TStringList> m_values;
    std::string m_value;
};

} // namespace plat
