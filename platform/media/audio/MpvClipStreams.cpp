/*
 * Serves clips from memory to mpv through its read-only stream callbacks. Add files the bytes
 * under a fresh address, and when mpv opens that address, Open looks them up and hands mpv a
 * cookie with its own read position. The mutex guards the table alone; reading needs no lock,
 * since the bytes never change.
 */
#include "platform/media/audio/MpvClipStreams.h"

#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include <algorithm>
#include <cstring>

namespace Platform {

namespace {

struct OpenFile {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::uint64_t position = 0;
};

std::int64_t Read(void* cookie, char* buffer, std::uint64_t count)
{
    auto& file = *static_cast<OpenFile*>(cookie);
    const std::uint64_t size = file.bytes->size();
    // The inner minimum keeps the subtraction from wrapping below zero. At the end n is 0, which
    // mpv takes as end of file.
    const std::uint64_t n = std::min<std::uint64_t>(count, size - std::min(size, file.position));
    if (n > 0)
        std::memcpy(buffer, file.bytes->data() + file.position, n);
    file.position += n;
    return static_cast<std::int64_t>(n);
}

std::int64_t Seek(void* cookie, std::int64_t offset)
{
    auto& file = *static_cast<OpenFile*>(cookie);
    // An offset equal to the size is allowed: it stands at the end, where the next read returns 0.
    if (offset < 0 || static_cast<std::uint64_t>(offset) > file.bytes->size())
        return MPV_ERROR_GENERIC;
    file.position = static_cast<std::uint64_t>(offset);
    return offset;
}

std::int64_t Size(void* cookie)
{
    return static_cast<std::int64_t>(static_cast<OpenFile*>(cookie)->bytes->size());
}

void Close(void* cookie)
{
    delete static_cast<OpenFile*>(cookie); // NOLINT(cppcoreguidelines-owning-memory)
}

int Open(void* user, char* uri, mpv_stream_cb_info* info)
{
    // Find returns a shared reference, so a later Remove does not take the bytes from an open
    // stream.
    auto bytes = static_cast<const MpvClipStreams*>(user)->Find(uri);
    if (!bytes)
        return MPV_ERROR_LOADING_FAILED;
    info->cookie = new OpenFile{std::move(bytes), 0}; // NOLINT(cppcoreguidelines-owning-memory)
    info->read_fn = &Read;
    info->seek_fn = &Seek;
    info->size_fn = &Size;
    info->close_fn = &Close;
    return 0;
}

} // namespace

bool MpvClipStreams::AddTo(mpv_handle* handle)
{
    return handle != nullptr && mpv_stream_cb_add_ro(handle, Protocol, this, &Open) >= 0;
}

std::string MpvClipStreams::Add(std::shared_ptr<const std::vector<std::uint8_t>> bytes)
{
    const std::lock_guard lock(_mutex);
    // The counter only grows, so a removed address is not handed out again.
    std::string address = std::string(Protocol) + "://" + std::to_string(++_next);
    _files.emplace(address, std::move(bytes));
    return address;
}

void MpvClipStreams::Remove(const std::string& address)
{
    const std::lock_guard lock(_mutex);
    _files.erase(address);
}

std::shared_ptr<const std::vector<std::uint8_t>> MpvClipStreams::Find(const std::string& address) const
{
    const std::lock_guard lock(_mutex);
    const auto it = _files.find(address);
    return it == _files.end() ? nullptr : it->second;
}

} // namespace Platform
