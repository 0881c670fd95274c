#pragma once

namespace qvx {

// Registers the language folder's component classes: TLanguageController,
// TQvLangController and TCodeConverter.
void RegisterLanguageClasses();

} // namespace qvx
