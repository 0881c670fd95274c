#pragma once

#include <bitset>
#include <string>
#include <string_view>

// The pure rules of the program base form: the program ID a module file
// name gives, the decoding of the session's rights text, and the help keys
// of F1. TfrmRadical applies them; they need no form.
namespace qvx {

// Member n is right n of the user (0 to 63).
using TRightsSet = std::bitset<64>;

// Members 0 to 14 and 22 to 59: a form before its rights are decoded.
TRightsSet CreatedRightsSet();
// Members 15 to 29: an empty rights text, nothing granted.
TRightsSet EmptyRightsSet();

// The rights text "POWER_DATA": comma-separated fields numbered from 0,
// characters of a field from 1. Fields 1 and 2 grant members 30 and 31 as
// "Y" or "y"; field 3 characters 2 to 12 and fields 4 and 5 characters 1 to
// 7 grant by upper-case "Y" (and "R" for the read-only field groups). A
// field the text lacks grants nothing, as a character beyond the end of its
// field does. An empty text gives EmptyRightsSet().
TRightsSet DecodeRightsText(std::string_view rights);

// The file name without folder up to its first ".", cut back to its last
// decimal digit, upper case: "WOPI27C.dll" -> "WOPI27"; no "." or no digit
// before it -> "". A shared library's leading "lib" is dropped first
// ("libWOPI27C.so" -> "WOPI27").
std::string ProgramIDOfModule(std::string_view moduleFileName);

// The help key of F1 for a program ID (9.x: "I" and "Q" type 1, "A" 6, "M"
// 8; the 7.x line knows no "Q" and always writes "1"): type digit, "1" for
// "I" else "4", the ID's last two characters. Empty when the fourth
// character names no type (F1 then does nothing).
std::string ContextHelpKey(std::string_view programID);

// Prefix + kind + characters 3 to 5 of an ERP field name (MB011 -> "011"),
// or "" when the name's third character is no decimal digit (the 7.x line
// does not test it).
std::string FieldHelpKey(std::string_view prefix, char kind, std::string_view fieldName);

} // namespace qvx
