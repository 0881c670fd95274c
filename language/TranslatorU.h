#pragma once

#include "platform/core/DynamicLibrary.h"
#include "translator/Razarodezo.h"

#include <string>
#include <string_view>

namespace qvx {

// The binding of the external translator library, loaded by its bare file
// name through the system's library search when the object is created and
// released when it is destroyed. An object exists only fully bound: a library
// that cannot be loaded raises "Load Library <name> Error!", one without both
// conversion functions "Get Library Procedure Address Error!".
class TTranslator {
public:
    static constexpr const char* LibraryName = "libRazarodezo.so";

    explicit TTranslator(std::string libraryName = LibraryName);
    ~TTranslator();
    TTranslator(const TTranslator&) = delete;
    TTranslator& operator=(const TTranslator&) = delete;

    // The library's conversion of the whole text; a failure it reports is
    // raised as plat::Exception with its text.
    std::string GBToBig5(std::string_view text) const;
    std::string Big5ToGB(std::string_view text) const;

private:
    void LoadTranslatorLibrary();
    void UnloadTranslatorLibrary();
    static std::string Convert(RazarodezoConvertFn convert, const char* name, std::string_view text);

    std::string m_libraryName;
    plat::TDynamicLibrary m_library;
    RazarodezoConvertFn m_gbToBig5 = nullptr;
    RazarodezoConvertFn m_big5ToGB = nullptr;
    // Probed for, never called.
    void* m_getBig5Data = nullptr;
    void* m_getGBData = nullptr;
    void* m_saveOrder = nullptr;
};

} // namespace qvx
