/*
 * Converts passwords to and from pairs of hexadecimal digits, and writes error reports to the
 * alert log. Each byte is rotated left by an amount that depends on its position, and decoding
 * rotates it back by the same amount. The two halves meet in DecodeSQLSa, which reports a bad pair
 * through WriteErrorReport; that builds the lines with ErrorReportLines and logs them one at a
 * time. No state is kept.
 */
#include "environment/TessaronU.h"

#include "environment/AlertLogs.h"
#include "environment/GBText.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/core/StrUtils.h"

#include <charconv>
#include <cstdint>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace qvx {

namespace {

const std::string_view ReportRule = "----------------------------------";

// Every position is rotated by 1 to 7 bits, never by 0 or 8.
unsigned RotationAt(std::size_t position)
{
    // Positions count from 1: 1 gives 1, 7 gives 7 and 8 gives 1 again. Encoder and decoder must
    // number alike.
    return unsigned((position - 1) % 7 + 1);
}

std::uint8_t RotateLeft(std::uint8_t byte, unsigned count)
{
    // The shift works on an int, and the cast drops what went beyond eight bits. "AB" encodes to
    // "8209": 41 hex turned by 1 is 82, and 42 hex turned by 2 is 09.
    return std::uint8_t((byte << count) | (byte >> (8 - count)));
}

std::uint8_t RotateRight(std::uint8_t byte, unsigned count)
{
    return std::uint8_t((byte >> count) | (byte << (8 - count)));
}

// Exactly two hexadecimal digits of either case: no sign, prefix or blank.
bool TryHexPair(std::string_view pair, std::uint8_t& byte)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(pair.data(), pair.data() + pair.size(), value, 16);
    byte = std::uint8_t(value);
    // The end test refuses a pair such as "1G", where parsing stops after one digit. The length is
    // not checked here; the caller passes two characters.
    return error == std::errc() && end == pair.data() + pair.size();
}

std::string DemangledName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates with malloc, so the result must go back through free, not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ClassNameOf(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const plat::Exception*>(&error))
        return own->ClassName();
    return DemangledName(typeid(error));
}

std::string CodedLine(const char* kind, int number, int code, const std::string& message)
{
    return plat::Format("%s Error %.2d: Code: %d, Message: %s",
                        {kind, number, code, message});
}

std::vector<std::string> ErrorLines(const std::exception& error)
{
    if (const auto* engine = dynamic_cast<const plat::EDBEngineError*>(&error)) {
        std::vector<std::string> lines;
        int number = 0;
        // A database error can hold several entries, numbered from 01. With none, no line is
        // returned and the report counts 0.
        for (const auto& entry : engine->Errors())
            lines.push_back(CodedLine("EDBEngineError", ++number, entry.ErrorCode, entry.Message));
        return lines;
    }
    if (const auto* win32 = dynamic_cast<const plat::EWin32Error*>(&error))
        return {CodedLine("EWin32Error", 1, win32->ErrorCode(), win32->Message())};
    if (const auto* io = dynamic_cast<const plat::EInOutError*>(&error))
        return {CodedLine("EInOutError", 1, io->ErrorCode(), io->Message())};
    // The message is appended, not formatted, so that a "%" in it stays as it is.
    return {plat::Format("Exception is %s\r\nMessage %.2d: ", {ClassNameOf(error), 1})
            + error.what()};
}

} // namespace

std::string EncodeSQLSa(std::string_view clearText)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // An empty password is encoded as the marker text, which DecodeSQLSa turns back into an empty
    // one.
    const std::string_view text = clearText.empty() ? EmptyPasswordMarker : clearText;
    std::string encoded;
    encoded.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast to an unsigned byte comes before the rotation; a negative char would shift sign
        // bits in.
        const std::uint8_t byte = RotateLeft(std::uint8_t(text[i]), RotationAt(i + 1));
        encoded += digits[byte >> 4];
        encoded += digits[byte & 0x0F];
    }
    return encoded;
}

std::string DecodeSQLSa(std::string_view encoded)
{
    std::string clear;
    // Runs while a full pair remains, so a single digit left at the end is ignored and an empty
    // input gives an empty text.
    for (std::size_t i = 1; encoded.size() >= 2 * i; ++i) {
        std::uint8_t byte = 0;
        if (!TryHexPair(encoded.substr(2 * i - 2, 2), byte)) {
            // The report names the position only: the digits are part of the password.
            const plat::EConvertError error(plat::Format(
                "Encoded password: the digit pair at position %d is not a hexadecimal number",
                {int(i)}));
            WriteErrorReport(&error, EncodeSQLSa("DecodeSQLSa"), GBText(u8"解析 Sa 时发生错误!"));
            // Characters decoded so far are dropped; the caller gets the marker alone and has to
            // compare with it.
            return std::string(PasswordErrorMarker);
        }
        clear += char(RotateRight(byte, RotationAt(i)));
    }
    return clear == EmptyPasswordMarker ? std::string() : clear;
}

std::vector<std::string> ErrorReportLines(const std::exception* error, std::string_view place,
                                          std::string_view programmerMessage)
{
    std::string rule(ReportRule);
    if (!plat::Trim(place).empty())
        rule += " on " + std::string(place) + " ";
    rule += ReportRule;
    std::vector<std::string> lines{rule};
    if (error) {
        lines.push_back(GBText(u8"讯息信息:"));
        const std::vector<std::string> errorLines = ErrorLines(*error);
        lines.insert(lines.end(), errorLines.begin(), errorLines.end());
        // Counts entries, not printed lines: a plain exception counts 1 although its entry holds a
        // line break.
        lines.push_back(plat::Format("ErrorMessage Count: %d", {int(errorLines.size())}));
    }
    if (!plat::Trim(programmerMessage).empty())
        lines.push_back("Programer Message: " + std::string(programmerMessage));
    return lines;
}

void WriteErrorReport(const std::exception* error, std::string_view place, std::string_view programmerMessage)
{
    for (const std::string& line : ErrorReportLines(error, place, programmerMessage))
        GeneratorAlertLog(line);
}

} // namespace qvx
