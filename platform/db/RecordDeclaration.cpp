/*
 * Turns the text form of a single-record table into a TRecordDeclaration, or raises at the first
 * thing that does not fit. ParseResource builds the object tree, then TDeclarationReader walks it:
 * the table's own properties first, then each child object as a column, then the check that the
 * audit columns are there. Names of classes, properties and columns compare without regard to
 * case. A declaration that comes back has therefore passed every check, and its columns keep the
 * order of the text, which LineColumns preserves as well.
 */
#include "platform/db/RecordDeclaration.h"

#include "platform/classes/ResourceError.h"
#include "platform/classes/ResourceParser.h"
#include "platform/core/CodePage.h"
#include "platform/core/StrUtils.h"

#include <algorithm>

namespace plat {

namespace {

// Checks and converts one parsed resource. It holds nothing but the resource's name, which every
// error carries; the failing helpers do not return, so code after a call to them can rely on the
// check.
class TDeclarationReader {
public:
    explicit TDeclarationReader(std::string resourceName)
        : m_resource(std::move(resourceName))
    {
    }

    TRecordDeclaration Read(const TResourceObject& root)
    {
        if (root.Kind != TResourceObject::TKind::Object || !SameText(root.ClassName, "TSingleRecordTable"))
            Fail(TResourceErrorKind::UnknownClass, root.Line, root.ClassName,
                 "a record declaration is an object of class TSingleRecordTable");
        TRecordDeclaration declaration;
        declaration.Table = root.Name;
        for (const TResourceProperty& property : root.Properties) {
            if (SameText(property.Name, "ProviderName"))
                declaration.ProviderName = Text(property);
            else if (SameText(property.Name, "Program"))
                declaration.Program = Text(property);
            else
                Unknown(property);
        }
        // A property that is absent and one given as an empty text are treated alike, as both
        // leave the string empty.
        if (declaration.ProviderName.empty() || declaration.Program.empty())
            Fail(TResourceErrorKind::BadValue, root.Line, root.Name,
                 "the table " + root.Name + " names no ProviderName or no Program");
        for (const TResourceObject& child : root.Children) {
            // The search covers the columns read so far, so it is the second of two equal names
            // that is reported. With MB001 already read, mb001 fails too.
            if (declaration.IndexOf(child.Name) >= 0)
                Fail(TResourceErrorKind::BadValue, child.Line, child.Name, "the column " + child.Name + " is declared twice");
            declaration.Columns.push_back(Column(child));
        }
        // This has to wait until all children are read, since the audit columns may stand anywhere
        // among them.
        for (std::string_view audit : TRecordDeclaration::kAuditColumns)
            if (declaration.IndexOf(audit) < 0)
                Fail(TResourceErrorKind::BadValue, root.Line, root.Name,
                     "the table " + root.Name + " lacks the audit column " + std::string(audit));
        return declaration;
    }

private:
    TRecordColumn Column(const TResourceObject& object)
    {
        TRecordColumn column;
        column.Name = object.Name;
        // The kind must be settled before the properties are read, because Size is accepted for
        // text columns alone; on a TFloatColumn it falls through to the unknown property error.
        if (SameText(object.ClassName, "TFloatColumn"))
            column.Kind = TColumnKind::Float;
        else if (!SameText(object.ClassName, "TTextColumn"))
            Fail(TResourceErrorKind::UnknownClass, object.Line, object.ClassName,
                 "a column is a TTextColumn or a TFloatColumn, not " + object.ClassName);
        for (const TResourceProperty& property : object.Properties) {
            if (SameText(property.Name, "DisplayLabel"))
                column.DisplayLabel = Text(property);
            else if (SameText(property.Name, "DisplayWidth"))
                column.DisplayWidth = Positive(property);
            else if (SameText(property.Name, "Size") && column.Kind == TColumnKind::Text)
                column.Size = Positive(property);
            else if (SameText(property.Name, "Line7"))
                column.InLine7 = Boolean(property);
            else
                Unknown(property);
        }
        // Positive refuses 0, so a Size of 0 here can just mean that none was given.
        if (column.Kind == TColumnKind::Text && column.Size == 0)
            Fail(TResourceErrorKind::BadValue, object.Line, object.Name, "the text column " + object.Name + " has no Size");
        return column;
    }

    std::string Text(const TResourceProperty& property) const
    {
        if (property.Value.Kind != TResourceValue::TKind::String)
            Bad(property, "a quoted text");
        return property.Value.Text;
    }

    int Positive(const TResourceProperty& property) const
    {
        // The upper limit is 1 << 20, that is 1048576, which is itself accepted. Testing the range
        // before the cast below keeps a large number from being cut down to a plausible int.
        if (property.Value.Kind != TResourceValue::TKind::Integer || property.Value.Integer <= 0
            || property.Value.Integer > 1 << 20)
            Bad(property, "a positive whole number");
        return static_cast<int>(property.Value.Integer);
    }

    bool Boolean(const TResourceProperty& property) const
    {
        // True and False are bare words in the text form; a quoted 'True' is a String value and is
        // refused.
        const bool named = property.Value.Kind == TResourceValue::TKind::Identifier;
        if (named && SameText(property.Value.Text, "True"))
            return true;
        if (!named || !SameText(property.Value.Text, "False"))
            Bad(property, "True or False");
        return false;
    }

    [[noreturn]] void Unknown(const TResourceProperty& property) const
    {
        Fail(TResourceErrorKind::UnknownProperty, property.Line, property.Name,
             "a record declaration has no property " + property.Name);
    }

    [[noreturn]] void Bad(const TResourceProperty& property, const std::string& expected) const
    {
        // Reports the line and token of the value, not of the property name, so that the error
        // points at the text to change.
        Fail(TResourceErrorKind::BadValue, property.Value.Line, property.Value.Token,
             property.Name + " takes " + expected + ", not " + property.Value.Token);
    }

    [[noreturn]] void Fail(TResourceErrorKind kind, int line, const std::string& token, const std::string& text) const
    {
        throw EResourceError(kind, m_resource, line, token, text);
    }

    std::string m_resource;
};

} // namespace

int TRecordDeclaration::IndexOf(std::string_view column) const
{
    // The code page is asked once: reading it per column was most of the search's time.
    const int codePage = AnsiCodePage();
    // The process code page is passed on because SameText folds case by it. The first match wins,
    // which is unambiguous for parsed declarations as they hold no repeated names.
    const auto it = std::find_if(Columns.begin(), Columns.end(), [column, codePage](const TRecordColumn& c) {
        return SameText(c.Name, column, codePage);
    });
    return it == Columns.end() ? -1 : static_cast<int>(it - Columns.begin());
}

// The pointers lead into Columns: they are valid while this declaration lives and its Columns are
// not changed. In a build with QVX_LINE7, three columns of which one has Line7 = False give two
// pointers; in other builds they give three.
std::vector<const TRecordColumn*> TRecordDeclaration::LineColumns() const
{
    std::vector<const TRecordColumn*> columns;
    for (const TRecordColumn& column : Columns) {
#ifdef QVX_LINE7
        if (!column.InLine7)
            continue;
#endif
        columns.push_back(&column);
    }
    return columns;
}

TRecordDeclaration ParseRecordDeclaration(std::string_view text, const std::string& resourceName)
{
    // Both steps get the same resource name, so syntax errors and declaration errors are reported
    // against the same source.
    return TDeclarationReader(resourceName).Read(ParseResource(text, resourceName));
}

std::vector<TRecordDeclaration> ParseRecordDeclarations(const TDeclarationTexts& texts)
{
    std::vector<TRecordDeclaration> declarations;
    // The results follow the order of the texts. One bad declaration raises out of the loop, and
    // the caller gets none of them.
    for (const auto& [name, text] : texts)
        declarations.push_back(ParseRecordDeclaration(text, std::string(name)));
    return declarations;
}

} // namespace plat
