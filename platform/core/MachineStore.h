#pragma once

#include "platform/core/IniFile.h"
#include "platform/core/StringList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

enum class TRegDataType : std::uint8_t {
    Unknown, // missing, or a typed value that does not parse
    String,
    Integer,
    Binary,
};

// Read-only access to the machine store, the stand-in for the machine-wide
// registry: an INI file (QVX_MACHINE_STORE, else /etc/qvx/machine.ini) whose
// sections are key paths such as [Software\QVX\Pivotra]. Key paths match
// without regard to case; leading, trailing and doubled "\" are ignored.
// Values are typed (see docs/machine-store.md):
//   name=text   name=sz:text   name="text with \"escapes\""
//   name=dword:0000000a        name=hex:0a,0b,ff
// The store is read again on every OpenKeyReadOnly and KeyExists.
class TRegistry {
public:
    TRegistry();
    ~TRegistry();

    static std::string StorePath();

    // False when the store or the key is missing.
    bool OpenKeyReadOnly(std::string_view keyPath);
    bool KeyExists(std::string_view keyPath) const;
    void CloseKey();
    const std::string& CurrentPath() const { return m_currentPath; }

    bool ValueExists(std::string_view name) const;
    TRegDataType GetDataType(std::string_view name) const;
    // "" when the value is missing; ERegistryException
    // "Invalid data type for 'NAME'" when it is not text.
    std::string ReadString(std::string_view name) const;
    // ERegistryException when missing or not an integer.
    int ReadInteger(std::string_view name) const;
    // ERegistryException when missing or not binary.
    std::string ReadBinaryData(std::string_view name) const;
    void GetValueNames(TStringList& names) const;
    // Names of the keys directly below the open key.
    void GetKeyNames(TStringList& names) const;

private:
    std::unique_ptr<TIniFile> m_store;
    std::string m_section; // the open key's section name as written in the store
    std::string m_currentPath;
};

// A typed value of the store as the reader sees it.
struct TRegValue {
    TRegDataType Type = TRegDataType::Unknown;
    std::string Text;       // String: the text; Binary: the bytes
    std::uint32_t Number = 0;
};

// Parses the text after '=' of a store line.
TRegValue ParseRegValue(std::string_view raw);
// Writes a value so that ParseRegValue gives it back.
std::string FormatRegString(std::string_view text);
std::string FormatRegInteger(std::uint32_t value);
std::string FormatRegBinary(std::string_view bytes);
// "Software\\QVX\\Pivotra" from "\\software\\\\QVX\\Pivotra\\" (case is kept).
std::string NormalizeKeyPath(std::string_view keyPath);

// Builds or updates a store file with typed values, for the installation
// tool and for tests. Save raises EInOutError naming the file.
class TMachineStoreWriter {
public:
    explicit TMachineStoreWriter(std::string fileName);
    void WriteString(std::string_view keyPath, std::string_view name, std::string_view text);
    void WriteInteger(std::string_view keyPath, std::string_view name, std::uint32_t value);
    void WriteBinary(std::string_view keyPath, std::string_view name, std::string_view bytes);
    void DeleteKey(std::string_view keyPath);
    void Save() const;

private:
    std::string SectionFor(std::string_view keyPath) const;

    TIniFile m_file;
};

} // namespace plat
