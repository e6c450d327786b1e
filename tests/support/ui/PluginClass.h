#pragma once

// A window class that a plug-in registers, for tests that open it without starting the terminal.

#include "base/SharedLibrary.h"
#include "frameworkapi/framework/Plugin.h"

#include <stdexcept>

namespace tt::test {

/// Registers the first class of a plug-in of the program's plug-in folder, as the framework's loader would. The
/// plug-in stays loaded until the tests end: its classes outlive each test.
inline void RegisterPluginClass(std::string_view fileName)
{
    const auto library =
        SharedLibrary::Load(ProgramFolder() / "plugins" / PathFromText(fileName), SharedLibrary::Life::UntilExit);
    if (!library)
        throw std::runtime_error(library.Reason());
    std::vector<ResourceRegistration> classes;
    library->Find<void(std::vector<ResourceRegistration>&)>("GetResourceClasses_DLL")(classes);
    RegistVQExtResource(classes.at(0));
}

}  // namespace tt::test
