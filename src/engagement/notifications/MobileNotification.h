/*
 * Holds the title and body of one notification with an optional id and renders them as one line of
 * text.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Orvane::MobileNotifications {

struct MobileNotification {
    std::optional<int> id;
    std::string title;
    std::string body;

    // Leaves id empty. Inside each initializer the name means the parameter, so the by-value
    // argument is what gets moved from.
    MobileNotification(std::string title, std::string body) : title(std::move(title)), body(std::move(body)) { }
    MobileNotification(int id, std::string title, std::string body)
        : id(id), title(std::move(title)), body(std::move(body))
    {
    }

    // "[id: {0}, title: {1}, body: {2}]"; no id leaves its place empty.
    std::string ToString() const
    {
        // Title A and body B without an id give "[id: , title: A, body: B]".
        return "[id: " + (id ? std::to_string(*id) : std::string()) + ", title: " + title + ", body: " + body + "]";
    }
};

} // namespace Orvane::MobileNotifications
