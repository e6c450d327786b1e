/*
 * Forwards resource lookups and commands to GetResourceClass and ResourceData, and answers a
 * command with 0 when there is no resource to receive it.
 */
#include "formula/api/ResourceAccess.h"

namespace tt::formula {

CVQResource* GetResourceClass_Normal(std::string_view name)
{
    return GetResourceClass(name);
}

CommandValue ResourceData_Normal(CVQResource* resource, const ResourceCommand& command)
{
    return resource ? resource->ResourceData(command) : 0;
}

CommandValue GetResourceData_Normal(std::string_view name, const ResourceCommand& command)
{
    return ResourceData_Normal(GetResourceClass(name), command);
}

}  // namespace tt::formula
