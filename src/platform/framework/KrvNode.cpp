/*
 * Builds and reads a tree of named text values, addressed by paths such as "user/name". `SetValue`
 * adds the steps that are missing, while the reading methods leave the tree as it is. `GetValue`
 * takes the first node that `SelectNodes` finds, and `GetInt` parses that node's text.
 */
#include "frameworkapi/framework/KrvNode.h"

#include <algorithm>
#include <charconv>
#include <ranges>

namespace tt {
namespace {

// '/' is below the range of GBK's second bytes, so a plain split is safe.
auto Steps(std::string_view path)
{
    return path | std::views::split('/') |
           std::views::transform([](auto step) { return std::string_view(step.begin(), step.end()); });
}

}  // namespace

CKrvNode::CKrvNode(std::string_view name, std::string_view value) : m_name(name), m_value(value) {}

CKrvNode& CKrvNode::AddNode(std::string_view name, std::string_view value)
{
    return m_children.emplace_back(name, value);
}

// Among children of the same name the first is followed. An empty path has no steps, so it sets
// this node's own value.
CKrvNode& CKrvNode::SetValue(std::string_view path, std::string_view value)
{
    CKrvNode* node = this;
    for (const std::string_view step : Steps(path)) {
        const auto child = std::ranges::find(node->m_children, step, &CKrvNode::m_name);
        node = child != node->m_children.end() ? &*child : &node->AddNode(step);
    }
    node->m_value = value;
    return *this;
}

std::vector<const CKrvNode*> CKrvNode::SelectNodes(std::string_view path) const
{
    std::vector<const CKrvNode*> level{this};
    for (const std::string_view step : Steps(path)) {
        std::vector<const CKrvNode*> below;
        // With two "a" children that hold two "b" each, "a/b" goes from one node to two to four,
        // in tree order.
        for (const CKrvNode* node : level) {
            for (const CKrvNode& child : node->m_children) {
                if (child.m_name == step)
                    below.push_back(&child);
            }
        }
        level = std::move(below);
    }
    return level;
}

std::string CKrvNode::GetValue(std::string_view path) const
{
    const auto nodes = SelectNodes(path);
    return nodes.empty() ? std::string() : nodes.front()->m_value;
}

int CKrvNode::GetInt(std::string_view path, int fallback) const
{
    const std::string text = GetValue(path);
    // `from_chars` leaves `fallback` untouched when it fails: "12x" gives 12, but "x" or a number
    // too large for an int gives the fallback.
    std::from_chars(text.data(), text.data() + text.size(), fallback);
    return fallback;
}

}  // namespace tt
