#pragma once

#include "base/Paths.h"
#include "base/Result.h"

#include <memory>

namespace tt {

/// A library loaded at run time; it is unloaded when the last copy of this goes.
class TT_API SharedLibrary {
public:
    static Result<SharedLibrary> Load(const Path& file);

    /// The exported function of that name, or null.
    template <class Signature>
    Signature* Find(const char* name) const
    {
        return reinterpret_cast<Signature*>(Address(name));
    }

private:
    void* Address(const char* name) const;

    std::shared_ptr<void> m_handle;
};

}  // namespace tt
