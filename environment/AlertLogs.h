#pragma once

#include "platform/core/DateTime.h"

#include <functional>
#include <string>
#include <string_view>

// Append-only logs of failures the user need not see, the local-host test of
// an application-server address and the Chinese captions of dialog buttons.
namespace qvx {

// The machine-store key that names the installation folders.
inline constexpr std::string_view PivotraKey = "Software\\QVX\\Pivotra";

// Log/Alert_<logName>_<stamp>[.log] under the installation folder (else the
// executable's folder); period "M" stamps YYYYMM, "Y" YYYY, anything else
// YYYYMMDD. False when the line could not be written; never raises.
bool AlertLog(std::string_view logName, std::string_view text, std::string_view period);
// Log/Alert_Tessaron_YYYYMMDD.log under the installation or temporary folder.
bool GeneratorAlertLog(std::string_view text);

// The clock both logs read; an empty function restores the system clock.
void SetAlertLogClock(std::function<plat::TDateTime()> clock);

// Exactly "127.0.0.1": no trimming, no name resolution.
bool IsLocalHost(std::string_view address);
// The GB caption of a standard dialog button; other names come back unchanged.
std::string ButtonCaption(std::string_view buttonName);

// ClientPath of the machine store, else ServerPath, else empty.
std::string ReadInstallPath();
// ReadInstallPath, else the temporary folder, else "/tmp".
std::string ReadInstallPathOrTemp();

} // namespace qvx
