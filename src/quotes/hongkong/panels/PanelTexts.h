#pragma once

// The exchange's own texts as the user reads them.

#include "base/Text.h"
#include "frameworkapi/framework/Language.h"

#include <string>

namespace tt::quotes::hongkong {

/// Big5 text from the exchange: as it is under the traditional interface, else converted.
inline std::string ExchangeText(std::string_view big5)
{
    return GetVFCLanguageCode() == kTraditionalChinese ? std::string(big5) : FromBig5(big5);
}

}  // namespace tt::quotes::hongkong
