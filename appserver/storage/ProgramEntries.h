#pragma once

#include "appserver/storage/CatalogRepository.h"

#include <string>
#include <string_view>
#include <vector>

namespace appsv::storage {

// The catalog entries of the programs this server was built with, one file
// per program (PROGRAM.prg beside its sources), lines of `Name = value`:
//
//   ProgramId = PURI05
//   Title = 设置采购系统参数
//   EnglishTitle = Set Purchasing System Parameters
//   ShortTitle = 采购参数
//   Subsystem = PUR
//   Kind = I
//
// Texts are written in UTF-8 and stored as GB text; the module file is the
// program ID followed by "C", the version 9.0. Blank
// lines and lines starting with '#' are skipped.
std::vector<ProgramRow> ProgramEntries();

// One entry's text; raises StorageError (Usage) naming the file and the
// line for an unknown name, a missing '=' or a missing ProgramId or Title.
ProgramRow ParseProgramEntry(std::string_view text, const std::string& fileName);

} // namespace appsv::storage
