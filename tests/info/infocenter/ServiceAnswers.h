#pragma once

// Answers of a small information service, as the tests build them.

#include "frameworkapi/framework/KrvNode.h"

#include <string>

namespace tt::info::test {

/// One entry of an index answer: item "I<id>" of kind `kindId`, security SZ000001.
inline CKrvNode& AddIndexEntry(CKrvNode& list, int id, std::string_view kindId, std::string_view time)
{
    return list.AddNode("Idx")
        .SetValue("ID", std::to_string(id))
        .SetValue("InfoID", "I" + std::to_string(id))
        .SetValue("InfoSortID", kindId)
        .SetValue("SubType", "2")
        .SetValue("OnK", "T")
        .SetValue("Reserved", "公司公告")
        .SetValue("CodeType", "SZ")
        .SetValue("Code", "000001")
        .SetValue("Title", "平安银行：分红公告" + std::to_string(id))
        .SetValue("Offset", "0")
        .SetValue("Length", "120")
        .SetValue("Time", time);
}

}  // namespace tt::info::test
