/*
 * Wraps dlopen and dlsym, and turns a failed load into a Failure with the loader's own words.
 */
#include "base/SharedLibrary.h"

#include "base/Log.h"
#include "base/Text.h"

#include <dlfcn.h>

namespace tt {

Result<SharedLibrary> SharedLibrary::Load(const Path& file, Life life)
{
    // RTLD_NOW resolves every function here, so a missing one fails the load and not a later call.
    // With RTLD_NODELETE the last dlclose leaves the library mapped, and addresses taken from it
    // stay valid.
    void* handle = dlopen(file.c_str(), RTLD_NOW | (life == Life::UntilExit ? RTLD_NODELETE : 0));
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

Result<SharedLibrary> LoadProgramLibrary(std::string_view fileName, std::string_view what)
{
    auto library = SharedLibrary::Load(ProgramFolder() / PathFromText(fileName), SharedLibrary::Life::UntilExit);
    if (library)
        return library;
    Failure failure{Format("无法载入%s: %s", what, library.Reason())};
    LogError("%s", failure.reason);
    return failure;
}

Failure LibraryLacksEntries(std::string_view what)
{
    Failure failure{Format("%s缺少入口", what)};
    LogError("%s", failure.reason);
    return failure;
}

}  // namespace tt
