/*
 * Looks up typed values in the node trees mpv hands out. The scalar readers go through Member and
 * fall back to zero, false or an empty string when the key is absent or holds another format, so a
 * caller cannot tell a missing value from a zero one. Spans and pointers returned here borrow from
 * the tree and must not outlive it.
 */
#pragma once

#include <mpv/client.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

// Reading mpv's property trees without copying them.
namespace Platform::Mpv {

// For a map this gives the values without their keys.
inline std::span<const mpv_node> Items(const mpv_node& node)
{
    if ((node.format != MPV_FORMAT_NODE_ARRAY && node.format != MPV_FORMAT_NODE_MAP) || node.u.list == nullptr)
        return {};
    return {node.u.list->values, static_cast<std::size_t>(node.u.list->num)};
}

inline const mpv_node* Member(const mpv_node& node, const char* key)
{
    if (node.format != MPV_FORMAT_NODE_MAP || node.u.list == nullptr)
        return nullptr;
    for (int i = 0; i < node.u.list->num; ++i)
        if (std::strcmp(node.u.list->keys[i], key) == 0)
            return &node.u.list->values[i];
    return nullptr;
}

inline std::int64_t Int(const mpv_node& node, const char* key)
{
    const mpv_node* member = Member(node, key);
    return member != nullptr && member->format == MPV_FORMAT_INT64 ? member->u.int64 : 0;
}

// Whole numbers count too: an INT64 of 30 reads as 30.0, whereas Int gives 0 for a DOUBLE.
inline double Double(const mpv_node& node, const char* key)
{
    const mpv_node* member = Member(node, key);
    if (member == nullptr)
        return 0.0;
    if (member->format == MPV_FORMAT_DOUBLE)
        return member->u.double_;
    return member->format == MPV_FORMAT_INT64 ? static_cast<double>(member->u.int64) : 0.0;
}

inline bool Flag(const mpv_node& node, const char* key)
{
    const mpv_node* member = Member(node, key);
    return member != nullptr && member->format == MPV_FORMAT_FLAG && member->u.flag != 0;
}

inline std::string String(const mpv_node& node, const char* key)
{
    const mpv_node* member = Member(node, key);
    return member != nullptr && member->format == MPV_FORMAT_STRING ? member->u.string : "";
}

} // namespace Platform::Mpv
