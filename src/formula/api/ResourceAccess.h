#pragma once

// Any of the framework's resources, for callers that link this library alone.

#include "frameworkapi/framework/Resource.h"

namespace tt::formula {

/// The resource of that name, or null.
TT_API CVQResource* GetResourceClass_Normal(std::string_view name);
/// The answer of a resource to a command; 0 for a null resource.
TT_API CommandValue ResourceData_Normal(CVQResource* resource, const ResourceCommand& command);
/// The answer of the named resource; 0 when it is absent.
TT_API CommandValue GetResourceData_Normal(std::string_view name, const ResourceCommand& command);

}  // namespace tt::formula
