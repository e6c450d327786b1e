#pragma once

#include "base/Export.h"

#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

/// A tree of named texts: the login answer, and requests to the service. Paths read "Services/Service".
class TT_API CKrvNode {
public:
    CKrvNode() = default;
    explicit CKrvNode(std::string_view name, std::string_view value = {});

    const std::string& Name() const { return m_name; }
    const std::string& Value() const { return m_value; }
    const std::list<CKrvNode>& Children() const { return m_children; }

    /// Appends a child, also beside one of the same name. References to nodes stay valid.
    CKrvNode& AddNode(std::string_view name, std::string_view value = {});

    /// Sets the text of the first node at the path, creating what is missing. Returns this node, for chaining.
    CKrvNode& SetValue(std::string_view path, std::string_view value);

    /// Every node at the path below this one, in order.
    std::vector<const CKrvNode*> SelectNodes(std::string_view path) const;

    /// The text of the first node at the path; empty when there is none.
    std::string GetValue(std::string_view path) const;

    /// The same as a decimal number; `fallback` when it is none.
    int GetInt(std::string_view path, int fallback = 0) const;

private:
    std::string m_name;
    std::string m_value;
    std::list<CKrvNode> m_children;
};

}  // namespace tt
