#pragma once

#include "glyphs/ZoVazI5.h"
#include "platform/core/DynamicLibrary.h"

#include <memory>
#include <string>

namespace plat {
class TBitmap;
}

namespace qvx {

// The binding of the suite's glyph library, which holds the tool-button
// pictures by number. A binding exists only fully bound: a library that
// cannot be loaded raises "Load Library <name> Error!", one without both
// functions "Get Library Procedure Address Error!".
class TGlyphLibrary {
public:
    static constexpr const char* LibraryName = "libZoVazI5.so";

    explicit TGlyphLibrary(std::string libraryName = LibraryName);
    TGlyphLibrary(const TGlyphLibrary&) = delete;
    TGlyphLibrary& operator=(const TGlyphLibrary&) = delete;

    const std::string& FileName() const { return m_libraryName; }
    int GetMaxBmpID() const;
    // Fills the bitmap with picture `id` and answers true, or answers false
    // (bitmap unchanged) when the library has no such picture. A failure the
    // library reports raises plat::Exception.
    bool LoadBmp(plat::TBitmap& bitmap, int id) const;

private:
    std::string m_libraryName;
    plat::TDynamicLibrary m_library;
    ZoVazGetMaxBmpIDFn m_getMaxBmpID = nullptr;
    ZoVazLoadBmpFn m_loadBmp = nullptr;
};

// The process's binding, made once by whoever loads the controls (the
// module's main block, a tool's start): nothing binds on first use, so a
// missing library is reported once, not by every button. None when unbound.
TGlyphLibrary* BoundGlyphLibrary();
// The binding; raises plat::Exception "Glyph library not bound" when none.
TGlyphLibrary& GlyphLibrary();
// Binds the library of that name (the standard one by default) in place of
// the current binding; the old binding stays when the new one fails.
void BindGlyphLibrary(const std::string& libraryName = TGlyphLibrary::LibraryName);
// Lets the library go (the module is unloaded).
void UnbindGlyphLibrary();

} // namespace qvx
