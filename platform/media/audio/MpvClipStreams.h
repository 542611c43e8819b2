#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct mpv_handle;

namespace Platform {

// Hands files held in memory to one mpv core as "quillora-clip://<id>", so a clip never goes
// through a path. mpv opens and reads them on its own threads; the bytes are immutable and each
// opened stream keeps its own reference. Must outlive the core it is added to.
class MpvClipStreams {
public:
    static constexpr const char* Protocol = "quillora-clip";

    // False when mpv refused the protocol.
    bool AddTo(mpv_handle* handle);
    // The address mpv opens the file under.
    std::string Add(std::shared_ptr<const std::vector<std::uint8_t>> bytes);
    void Remove(const std::string& address);

    std::shared_ptr<const std::vector<std::uint8_t>> Find(const std::string& address) const;

private:
    mutable std::mutex _mutex;
    std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> _files;
    std::uint64_t _next = 0;
};

} // namespace Platform
