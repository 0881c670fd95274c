#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

// The encoded form of the database passwords in PivotraS.ini (the rule is in
// docs/password-codec.md) and the error report of the conversion alert log.
namespace qvx {

inline constexpr std::string_view EmptyPasswordMarker = "QV_Say_NoPassWord_ThePassWordIsEmpty";
inline constexpr std::string_view PasswordErrorMarker = "QV_Say_Password_Error";

std::string EncodeSQLSa(std::string_view clearText);
// The clear text, or PasswordErrorMarker (after a report to the conversion
// alert log) when a digit pair is not hexadecimal. Never raises.
std::string DecodeSQLSa(std::string_view encoded);

// The report's lines, one log entry each; `error` may be null.
std::vector<std::string> ErrorReportLines(const std::exception* error, std::string_view place,
                                          std::string_view programmerMessage);
// Writes ErrorReportLines through GeneratorAlertLog; a line that cannot be
// written is lost and the rest are still tried.
void WriteErrorReport(const std::exception* error, std::string_view place, std::string_view programmerMessage);

} // namespace qvx
