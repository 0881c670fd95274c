#pragma once

#include <string>
#include <string_view>

namespace razarodezo {

// Simplified/traditional conversion of UTF-8 text by OpenCC, phrase by
// phrase. Each direction is opened once, on first use, and shared by all
// threads (OpenCC's converters are read-only once built).
class ChineseConverter {
public:
    static const ChineseConverter& SimplifiedToTraditional();
    static const ChineseConverter& TraditionalToSimplified();

    // Throws std::runtime_error when OpenCC could not open its configuration.
    std::string Convert(std::string_view utf8) const;

    ~ChineseConverter();
    ChineseConverter(const ChineseConverter&) = delete;
    ChineseConverter& operator=(const ChineseConverter&) = delete;

private:
    explicit ChineseConverter(const char* configName);

    std::string ConvertPiece(std::string_view piece) const;

    void* m_handle;
    std::string m_error;
};

} // namespace razarodezo
