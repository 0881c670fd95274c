#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

enum class TColumnKind : std::uint8_t { Text, Float };

// One column of a declared record: how the database stores it, how the
// provider sends it and how the client's field shows it.
struct TRecordColumn {
    std::string Name;
    TColumnKind Kind = TColumnKind::Text;
    int Size = 0; // bytes for text, 0 for numbers
    bool InLine7 = true; // the 7.x product line's record carries the column too
    // The field's caption in the process ANSI code page; a column without
    // one is not shown.
    std::string DisplayLabel;
    int DisplayWidth = 0; // 0: the field's own default
};

// A single-record parameter table: one record per company, served under
// ProviderName. It is written once, in the text form of resources:
//
//   object WOPMB: TSingleRecordTable
//     Program = 'WOPI27'
//     ProviderName = 'pvdMain'
//     object MB001: TTextColumn
//       Size = 1
//       DisplayLabel = '...'
//     end
//     object FLAG: TFloatColumn
//     end
//   end
//
// The table belongs to its program: only that program's sessions (and so
// its rights) reach it. Every reader (the server's provider and its SQL, the schema, the
// client's field list) takes it from there. Every such table carries the
// audit columns of kAuditColumns, COMPANY being its key.
struct TRecordDeclaration {
    static constexpr std::string_view kKeyColumn = "COMPANY";
    static constexpr std::string_view kAuditColumns[]
        = {"CREATOR", "COMPANY", "USR_GROUP", "CREATE_DATE", "MODIFIER", "MODI_DATE", "FLAG"};

    std::string Table;
    std::string Program;
    std::string ProviderName;
    std::vector<TRecordColumn> Columns;

    // The column's index (any case), or -1.
    int IndexOf(std::string_view column) const;
    // The columns this product line's record carries, in record order.
    std::vector<const TRecordColumn*> LineColumns() const;
};

// Reads a declaration; raises EResourceError naming the resource, the line
// and what is wrong (unknown class or property, a text column without a
// size, a repeated or missing audit column).
TRecordDeclaration ParseRecordDeclaration(std::string_view text, const std::string& resourceName);

// Declarations compiled in (qvx_embed_texts): each resource's name and text.
using TDeclarationTexts = std::vector<std::pair<std::string_view, std::string_view>>;
std::vector<TRecordDeclaration> ParseRecordDeclarations(const TDeclarationTexts& texts);

} // namespace plat
