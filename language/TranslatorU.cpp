/*
 * Binds the external translator library and passes whole texts through its two conversion
 * functions. The constructor loads the library and looks up its symbols, and the function pointers
 * stay valid until the destructor unloads it. Both directions share Convert, which owns the buffer
 * and turns the library's status codes into a string or an exception.
 */
#include "language/TranslatorU.h"

#include "platform/core/Exception.h"

#include <algorithm>

namespace qvx {

TTranslator::TTranslator(std::string libraryName) : m_libraryName(std::move(libraryName))
{
    // The destructor does not run for an object whose constructor throws, so the partial binding
    // is undone here.
    try {
        LoadTranslatorLibrary();
    } catch (...) {
        UnloadTranslatorLibrary();
        throw;
    }
}

TTranslator::~TTranslator()
{
    UnloadTranslatorLibrary();
}

void TTranslator::LoadTranslatorLibrary()
{
    if (m_library.IsLoaded())
        return;
    if (!m_library.Load(m_libraryName))
        throw plat::Exception("Load Library " + m_libraryName + " Error!");
    m_gbToBig5 = reinterpret_cast<RazarodezoConvertFn>(m_library.Symbol("GBtoBIG5"));
    m_big5ToGB = reinterpret_cast<RazarodezoConvertFn>(m_library.Symbol("BIG5toGB"));
    m_getBig5Data = m_library.Symbol("GetBIG5Data");
    m_getGBData = m_library.Symbol("GetGBData");
    m_saveOrder = m_library.Symbol("SaveOrder");
    if (!m_gbToBig5 || !m_big5ToGB)
        throw plat::Exception("Get Library Procedure Address Error!");
}

void TTranslator::UnloadTranslatorLibrary()
{
    if (m_library.IsLoaded())
        m_library.Unload();
    // Pointers into an unloaded library must not be called, so they are cleared along with it.
    m_gbToBig5 = m_big5ToGB = nullptr;
    m_getBig5Data = m_getGBData = m_saveOrder = nullptr;
}

std::string TTranslator::GBToBig5(std::string_view text) const
{
    return m_gbToBig5 ? Convert(m_gbToBig5, "GBtoBIG5", text) : std::string(text);
}

std::string TTranslator::Big5ToGB(std::string_view text) const
{
    return m_big5ToGB ? Convert(m_big5ToGB, "BIG5toGB", text) : std::string(text);
}

std::string TTranslator::Convert(RazarodezoConvertFn convert, const char* name, std::string_view text)
{
    // Twice the input is enough for this system's library; a larger result,
    // or an error text longer than the buffer, is asked for once more with
    // the size the library named.
    std::string buffer(text.size() * 2 + 16, '\0');
    for (int attempt = 0;; ++attempt) {
        // Carries the capacity in and the size of the result or error text out.
        std::size_t length = buffer.size();
        const int status = convert(text.data(), text.size(), buffer.data(), &length);
        const bool fits = length <= buffer.size();
        if (status == RAZARODEZO_OK && fits) {
            buffer.resize(length);
            return buffer;
        }
        // On the second attempt an error text that is still too long is cut to the buffer.
        if (status == RAZARODEZO_FAILED && (fits || attempt > 0)) {
            buffer.resize(std::min(length, buffer.size()));
            throw plat::Exception(std::string(name) + ": " + (buffer.empty() ? "conversion failed" : buffer));
        }
        // Also reached on the first attempt by an OK status whose length exceeds the buffer.
        if ((status != RAZARODEZO_BUFFER_TOO_SMALL && status != RAZARODEZO_FAILED) || attempt > 0)
            throw plat::Exception(std::string(name) + ": the translator library answered " + std::to_string(status) +
                                  " for a result of " + std::to_string(length) + " bytes");
        // For 10 bytes of text the first buffer has 36; if the library names 50, the second and
        // last attempt gets 50.
        buffer.assign(length, '\0');
    }
}

} // namespace qvx
