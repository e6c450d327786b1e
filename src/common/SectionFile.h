#pragma once

// The outer container of settings files and documents: a titled list of named sections. docs/save-data.md has the
// layout.

#include "base/Bytes.h"
#include "base/Export.h"
#include "base/Result.h"

#include <string>

namespace tt {

/// A file's head and sections, in memory.
struct TT_API VQDotNetFileHead {
    struct Section {
        std::string name;
        Bytes content;
    };

    std::string title;  ///< 48 bytes of it are stored
    std::vector<Section> sections;

    /// Null when there is no such section.
    const Section* Find(std::string_view name) const;

    Bytes Encode() const;
    /// Refuses an image that is cut or altered anywhere.
    static Result<VQDotNetFileHead> Decode(ByteView image);
};

}  // namespace tt
