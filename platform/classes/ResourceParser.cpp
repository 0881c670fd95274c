/*
 * Recursive-descent parser that turns the tokens of a form resource into a tree of objects,
 * properties and values. ParseObject calls itself for nested objects and ParseProperty for the
 * rest; ParseValue branches on the kind of token and comes back to itself through lists and
 * collection items. The methods share one lexer with a single current token: a parse method starts
 * on its own first token and leaves the lexer on the one after its last. Errors go through the
 * lexer's Fail and end the parse.
 */
#include "platform/classes/ResourceParser.h"

#include "platform/classes/ResourceLexer.h"
#include "platform/core/CodePage.h"
#include "platform/core/StrUtils.h"

namespace plat {

namespace {

using TToken = TResourceToken;
using TValue = TResourceValue;

// Objects and lists nest no deeper than this; a deeper text is refused
// before it can exhaust the stack.
constexpr int kMaxDepth = 200;

class TParser {
public:
    // The lexer must stand on the first token once built, because ParseRoot looks at Current()
    // without calling Next(). It keeps only a view, so the text has to outlive the parser.
    TParser(std::string_view text, const std::string& resourceName) : m_lexer(text, resourceName) {}

    TResourceObject ParseRoot()
    {
        TResourceObject root = ParseObject();
        // A resource holds exactly one root object; anything after its end is an error.
        if (Current().Kind != TToken::TKind::Eof)
            Unexpected("end of resource");
        return root;
    }

private:
    const TToken& Current() const { return m_lexer.Current(); }

    // Blames the current token, so it has to be called before Next() moves past the wrong one.
    [[noreturn]] void Unexpected(const std::string& wanted) const
    {
        m_lexer.Fail(Current(), "Syntax error: expected " + wanted + " but found '" + Current().Source + "'");
    }

    // Keywords are ordinary identifiers to the lexer and are told apart only here, by place and
    // through SameText.
    bool AtKeyword(std::string_view word) const
    {
        return Current().Kind == TToken::TKind::Identifier && SameText(Current().Source, word);
    }

    bool AtObjectStart() const { return AtKeyword("object") || AtKeyword("inherited") || AtKeyword("inline"); }

    void Expect(char symbol)
    {
        if (!Current().Is(symbol))
            Unexpected(std::string("'") + symbol + "'");
        m_lexer.Next();
    }

    // The lexer keeps dots inside identifiers, so Font.Name is one token. Component names, class
    // names and set members must be plain, hence the test for a dot.
    std::string ExpectIdentifier(const char* what)
    {
        if (Current().Kind != TToken::TKind::Identifier || Current().Source.find('.') != std::string::npos)
            Unexpected(what);
        std::string name = Current().Source;
        m_lexer.Next();
        return name;
    }

    void ExpectEnd()
    {
        if (!AtKeyword("end"))
            Unexpected("'end'");
        m_lexer.Next();
    }

    // Counts the nesting of objects and values while one is being parsed.
    class TDepth {
    public:
        // Level 200 still passes and 201 fails. Values count as well as objects: a list of strings
        // in the root object reaches three levels, for the object, the list and the string.
        explicit TDepth(TParser& parser) : m_parser(parser)
        {
            if (++m_parser.m_depth > kMaxDepth)
                m_parser.m_lexer.Fail(m_parser.Current(), "Syntax error: nesting deeper than "
                                                              + std::to_string(kMaxDepth) + " levels");
        }
        // Counting down at the end of each scope makes the count a depth, not a total, so siblings
        // don't add up.
        ~TDepth() { --m_parser.m_depth; }

    private:
        TParser& m_parser;
    };

    TResourceObject ParseObject()
    {
        TDepth depth(*this);
        TResourceObject object;
        object.Line = Current().Line;
        if (AtKeyword("inherited"))
            object.Kind = TResourceObject::TKind::Inherited;
        else if (AtKeyword("inline"))
            object.Kind = TResourceObject::TKind::Inline;
        else if (!AtKeyword("object"))
            Unexpected("'object', 'inherited' or 'inline'");
        m_lexer.Next();
        // The first identifier is the component's name only if a colon follows; otherwise the
        // object is unnamed and the identifier is its class.
        std::string first = ExpectIdentifier("a component name");
        if (Current().Is(':')) {
            m_lexer.Next();
            object.Name = first;
            object.ClassName = ExpectIdentifier("a class name");
        } else {
            object.ClassName = first;
        }
        if (Current().Is('[')) {
            m_lexer.Next();
            if (Current().Kind != TToken::TKind::Integer)
                Unexpected("a position");
            object.Position = static_cast<int>(Current().Integer);
            m_lexer.Next();
            Expect(']');
        }
        // Properties and children may be mixed in the text; each kind keeps its own order but not
        // its place among the other. At the end of the text ParseProperty raises the error, so a
        // missing 'end' can't loop forever.
        while (!AtKeyword("end")) {
            if (AtObjectStart())
                object.Children.push_back(ParseObject());
            else
                object.Properties.push_back(ParseProperty());
        }
        m_lexer.Next();
        return object;
    }

    TResourceProperty ParseProperty()
    {
        TResourceProperty prop;
        prop.Line = Current().Line;
        if (Current().Kind != TToken::TKind::Identifier)
            Unexpected("a property name or 'end'");
        // The name is stored with its dots; the loader splits it when it sets the property.
        prop.Name = Current().Source;
        m_lexer.Next();
        Expect('=');
        prop.Value = ParseValue();
        return prop;
    }

    // Must run before Next(), since it takes the line and the token from the current position.
    TValue Start(TValue::TKind kind) const
    {
        TValue value;
        value.Kind = kind;
        value.Line = Current().Line;
        value.Token = Current().Source;
        return value;
    }

    TValue ParseValue()
    {
        TDepth depth(*this);
        // A reference to the lexer's own token, which Next() overwrites: each case copies what it
        // needs before moving on.
        const TToken& token = Current();
        switch (token.Kind) {
        case TToken::TKind::Integer: {
            TValue value = Start(TValue::TKind::Integer);
            value.Integer = token.Integer;
            m_lexer.Next();
            return value;
        }
        case TToken::TKind::Float: {
            TValue value = Start(TValue::TKind::Float);
            value.Float = token.Float;
            m_lexer.Next();
            return value;
        }
        case TToken::TKind::String: return ParseString();
        case TToken::TKind::Identifier: {
            TValue value = Start(TValue::TKind::Identifier);
            value.Text = token.Source;
            m_lexer.Next();
            return value;
        }
        case TToken::TKind::Binary: {
            TValue value = Start(TValue::TKind::Binary);
            value.Bytes = token.Bytes;
            m_lexer.Next();
            return value;
        }
        case TToken::TKind::Symbol:
            if (token.Is('['))
                return ParseSet();
            if (token.Is('('))
                return ParseList();
            if (token.Is('<'))
                return ParseCollection();
            break;
        case TToken::TKind::Eof: break;
        }
        // Reached by the end of the text and by symbols that open no value.
        Unexpected("a property value");
    }

    // Pieces joined by + are put together as UTF-16 and converted once, so a surrogate pair split
    // between two pieces still becomes one character. Token keeps the first piece only.
    TValue ParseString()
    {
        TValue value = Start(TValue::TKind::String);
        std::u16string chars = Current().Chars;
        m_lexer.Next();
        while (Current().Is('+')) {
            m_lexer.Next();
            if (Current().Kind != TToken::TKind::String)
                Unexpected("a string");
            chars += Current().Chars;
            m_lexer.Next();
        }
        value.Text = FromUtf16(chars, AnsiCodePage());
        return value;
    }

    TValue ParseSet()
    {
        TValue value = Start(TValue::TKind::Set);
        m_lexer.Next();
        // A comma is required before each member but the first. An empty set is accepted; a comma
        // right before the closing bracket is not, because a member must follow it.
        while (!Current().Is(']')) {
            if (!value.Members.empty())
                Expect(',');
            value.Members.push_back(ExpectIdentifier("a set member"));
        }
        m_lexer.Next();
        return value;
    }

    TValue ParseList()
    {
        TValue value = Start(TValue::TKind::List);
        m_lexer.Next();
        // Elements follow each other without commas and may be of any kind, further lists
        // included.
        while (!Current().Is(')'))
            value.Elements.push_back(ParseValue());
        m_lexer.Next();
        return value;
    }

    TValue ParseCollection()
    {
        TValue value = Start(TValue::TKind::Collection);
        m_lexer.Next();
        while (!Current().Is('>')) {
            TResourceItem item;
            item.Line = Current().Line;
            if (!AtKeyword("item"))
                Unexpected("'item' or '>'");
            m_lexer.Next();
            // An item is a run of properties closed by its own 'end'; it has no name or class, and
            // an item without properties is kept.
            while (!AtKeyword("end"))
                item.Properties.push_back(ParseProperty());
            m_lexer.Next();
            value.Items.push_back(std::move(item));
        }
        m_lexer.Next();
        return value;
    }

    TResourceLexer m_lexer;
    int m_depth = 0;
};

} // namespace

// Each call builds its own lexer and depth count, so one parse takes nothing over from another.
TResourceObject ParseResource(std::string_view text, const std::string& resourceName)
{
    return TParser(text, resourceName).ParseRoot();
}

} // namespace plat
