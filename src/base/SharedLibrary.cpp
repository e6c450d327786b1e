#include "base/SharedLibrary.h"

#include "base/Text.h"

#include <dlfcn.h>

namespace tt {

Result<SharedLibrary> SharedLibrary::Load(const Path& file)
{
    void* handle = dlopen(file.c_str(), RTLD_NOW);
    if (!handle)
        return Failure{FromUtf8(dlerror())};
    SharedLibrary library;
    library.m_handle.reset(handle, dlclose);
    return library;
}

void* SharedLibrary::Address(const char* name) const
{
    return dlsym(m_handle.get(), name);
}

}  // namespace tt
