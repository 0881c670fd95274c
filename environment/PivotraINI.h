#pragma once

#include "environment/ConvertTypes.h"
#include "platform/core/StringList.h"
#include "platform/core/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Readers of the installation's client and server configuration: the folders
// in the machine store key Software\QVX\Pivotra and the files PivotraC.ini
// and PivotraS.ini. A reader loads once in its constructor and is then read
// and freed by its creator; nothing is cached between readers. Paths are
// POSIX (docs/configuration.md). CurrentUICodePage alone keeps what it read,
// and only while the files it came from stay as they were.
namespace qvx {

// `folder` as written when it is absolute ("/..." or "//host/share..."); a
// lone "/" (an empty value with its separator) and a leading "\" count as
// relative; a relative folder is appended to `base`, which ends with "/".
std::string ResolvePath(std::string_view folder, std::string_view base);

// A machine-store value that is not text raises plat::ERegistryException
// out of the constructors; everything else ends in defaults or ErrorCode.
class TPivotraIniC {
public:
    TPivotraIniC();
    TPivotraIniC(const TPivotraIniC&) = delete;
    TPivotraIniC& operator=(const TPivotraIniC&) = delete;

    // True only when everything was read; callers judge by ErrorCode and ServerList.
    bool Load();

    std::string ClientPath;
    std::string ProfilePath;
    std::string ProfileType;
    std::string UserName;
    std::string UICodePage;
    std::string DBCodePage;
    std::string OSCodePage;
    TConvertType UIConvertType = ctNone;
    TConvertType DBConvertType = ctNone;
    bool SupportCallBack = false;
    std::string IniFileName;
    // The files the load looked at: the machine store, then, when they were
    // looked for, the profile's file and the file read.
    std::vector<std::string> SourceFiles;
    // Empty, or [0..1, 0..n-1]: [0,i] host text, [1,i] port integer.
    plat::Variant ServerList;
    // "E;000015" (no machine-store key) or "E;000016" (no server host), else empty.
    std::string ErrorCode;
    // The system's reason when IniFileName exists but cannot be read (Load
    // then answers false; the client keeps the defaults), else empty.
    std::string ReadError;
    std::string LangType;
    plat::TStringList WorkDLLPaths;
    std::string ProductVersion;
    std::string CreateGifBeforeSendEF;
#ifndef QVX_LINE7
    std::string AutoCheckNewMsg;
    std::string CheckInterval;
    std::string PopupMsg;
    std::string LoginCheck;
#endif
};

class TPivotraIniS {
public:
    TPivotraIniS();
    TPivotraIniS(const TPivotraIniS&) = delete;
    TPivotraIniS& operator=(const TPivotraIniS&) = delete;

    bool Load();

    std::string ServerPath;
    std::string ProfilePath;
    std::string ProfileType;
    std::string UserName;
    std::string UICodePage;
    std::string DBCodePage;
    std::string OSCodePage;
    TConvertType UIConvertType = ctNone;
    TConvertType DBConvertType = ctNone;
    bool SupportCallBack = false;
    std::string IniFileName;
    // As TPivotraIniC::SourceFiles.
    std::vector<std::string> SourceFiles;
    // [0..3, 0..7]: rows main, temporary, password control, exchange
    // database; passwords decoded.
    plat::Variant DBSettings;
    std::string ErrorCode;
    // As TPivotraIniC::ReadError; DBSettings then stays empty, so that no
    // caller mistakes the defaults for the configuration.
    std::string ReadError;
    plat::TStringList WorkDLLPaths;
    std::string ProductVersion;
    // 1 ORACLE, 2 DB2, else 0.
    std::uint8_t MainDBKind = 0;
#ifndef QVX_LINE7
    std::string SystemControlAddress;
    std::string OtherSystemControlAddress;
#endif
};

// The user-interface code page and the installation folder ("" or ending
// with "/") that a TPivotraIniC, or a TPivotraIniS for dtServer, loaded now
// would give. A form asks for them twice for every package it applies, so
// the last answer is kept while the machine store's path, the system code
// page, the login (where a profile was looked for) and the identity of every
// file of SourceFiles (device, inode, size, modification and change times,
// or its absence) stay as they were. A file modified in the last seconds is
// read anew every time: its time may not yet tell a further change.
struct TUICodePage {
    std::string CodePage;
    std::string InstallPath;
};
TUICodePage CurrentUICodePage(TDesignType designType);

} // namespace qvx
