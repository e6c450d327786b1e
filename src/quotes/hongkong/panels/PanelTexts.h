#pragma once

// The texts of the module's windows, through the interface language.

#include "base/Text.h"
#include "frameworkapi/framework/Language.h"

#include <string>

namespace tt::quotes::hongkong {

/// The group of language texts that the module's captions belong to.
inline constexpr int kPanelLanguageGroup = 1051;

inline std::string PanelText(std::string_view text)
{
    return GetVFCLanguageString(kPanelLanguageGroup, text);
}

/// Big5 text from the exchange as the user reads it: as it is under the traditional interface, else converted.
inline std::string ExchangeText(std::string_view big5)
{
    return GetVFCLanguageCode() == kTraditionalChinese ? std::string(big5) : FromBig5(big5);
}

}  // namespace tt::quotes::hongkong
