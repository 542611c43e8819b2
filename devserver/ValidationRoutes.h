#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devserver/ServerContext.h"

#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Quillora::DevServer {

// The purchase-validation service on the content root: a validation checks the form against
// the store's order book and credits the order's buyer once; the content API's transaction
// status then answers that account's balances. A control scripts the next answers.
class ValidationRoutes {
public:
    static constexpr const char* ProjectId = "quillora-android";

    explicit ValidationRoutes(ServerContext& context) : _context(context) { }
    void Register(httplib::Server& server);

private:
    // The next scripted answer, consuming one of its uses.
    std::optional<nlohmann::json> TakeScripted();
    using Form = std::vector<std::pair<std::string, std::string>>;
    nlohmann::json Validate(const Form& form, httplib::Response& res);

    ServerContext& _context;
    std::mutex _mutex;
    // {"paymentStatus", "error", "times"}
    std::deque<nlohmann::json> _scripted;
    // Every validation form as it arrived, its fields in their order.
    std::vector<Form> _forms;
};

} // namespace Quillora::DevServer
