#pragma once

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/ResourceError.h"
#include "platform/core/StringList.h"
#include "platform/rtti/ForeignTypes.h"
#include "platform/rtti/Method.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace restest {

// Every component of these tests counts itself, so that a test sees what a
// failed load left behind.
extern int g_live;
// Loaded calls in order: "Name(loading states of the whole tree)".
extern std::vector<std::string> g_loadedLog;

const plat::TTypeInfo& TintType(); // integer type with identifiers tnRed, tnBlue
const plat::TTypeInfo& KindType(); // enumeration ckPlain, ckBold, ckFancy
const plat::TTypeInfo& KindsType(); // set of the above

enum class TKind { ckPlain, ckBold, ckFancy };
using TKinds = plat::TSet<TKind>;

class TTestFont : public plat::TPersistent {
    PLAT_CLASS(TTestFont)
    std::string Name = "Arial";
    int Charset = 1;
    int Height = -11;
};

// Binary picture data arrives through a defined property "Data", a list
// through "Names".
class TTestPicture : public plat::TPersistent {
    PLAT_CLASS(TTestPicture)
    std::vector<std::uint8_t> Data;
    std::vector<std::string> Names;
    void DefineProperties(plat::TFiler& filer) override;
};

class TTestPanel : public plat::TCollectionItem {
    PLAT_CLASS(TTestPanel)
    using TCollectionItem::TCollectionItem;
    std::string Text;
    int Width = 50;
};

class TTestPanels : public plat::TCollection {
    PLAT_CLASS(TTestPanels)
    explicit TTestPanels(plat::TPersistent* owner) : TCollection(owner, TTestPanel::StaticClass()) {}
};

class TTestControl : public plat::TComponent {
    PLAT_CLASS(TTestControl)
    explicit TTestControl(plat::TComponent* owner);
    ~TTestControl() override;

    std::string Caption;
    int Left = 0;
    double Ratio = 0;
    bool Enabled = true;
    char Accel = 0;
    std::int32_t Tint = 0;
    TKind Kind = TKind::ckPlain;
    TKinds Kinds;
    plat::TComponent* ParentComponent = nullptr;
    TTestControl* Buddy = nullptr;
    plat::TNotifyEvent OnClick;
    plat::TEvent<plat::TObject*, int&> OnMeasure;

    TTestFont* Font() const { return m_font; }
    TTestPicture* Glyph() const { return m_glyph; }
    plat::TStringList* Items() const { return m_items; }
    TTestPanels* Panels() const { return m_panels; }
    void SetBuddy(TTestControl* buddy);
    const std::string& Locked() const { return Caption; }
    void SetLocked(const std::string& value);

    void SetParentComponent(plat::TComponent* parent) override { ParentComponent = parent; }
    void Loaded() override;

protected:
    void Notification(plat::TComponent* component, plat::TOperation operation) override;

private:
    TTestFont* m_font = new TTestFont;
    TTestPicture* m_glyph = new TTestPicture;
    plat::TStringList* m_items = new plat::TStringList;
    TTestPanels* m_panels = new TTestPanels(nullptr);
};

// A root with published handlers.
class TTestForm : public plat::TComponent {
    PLAT_CLASS(TTestForm)
    explicit TTestForm(plat::TComponent* owner);
    ~TTestForm() override;

    std::string Caption;
    int Clicks = 0;
    plat::TObject* LastSender = nullptr;
    void Loaded() override;

    void btnOKClick(plat::TObject* sender);
    void FormMeasure(plat::TObject* sender, int& size);
};

class TTestBaseForm : public TTestForm {
    PLAT_CLASS(TTestBaseForm)
    using TTestForm::TTestForm;
    void BaseClick(plat::TObject* sender);
};

class TTestDerivedForm : public TTestBaseForm {
    PLAT_CLASS(TTestDerivedForm)
    using TTestBaseForm::TTestBaseForm;
};

// A frame: its own resource, placed inline on forms.
class TTestFrame : public TTestForm {
    PLAT_CLASS(TTestFrame)
    using TTestForm::TTestForm;
    void FrameClick(plat::TObject* sender);
};

// Its resource is compiled in from Embedded.dfm.
class TTestEmbeddedForm : public TTestForm {
    PLAT_CLASS(TTestEmbeddedForm)
    using TTestForm::TTestForm;
};

// Runs read, which must raise EResourceError of that kind naming the
// resource, the line and the token, with the message "RESOURCE(LINE): ...".
void ExpectResourceError(const std::function<void()>& read, plat::TResourceErrorKind kind,
                         const std::string& resource, int line, const std::string& token);

// Registers the test classes (once).
void RegisterTestClasses();

} // namespace restest
