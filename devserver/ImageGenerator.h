#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Quillora::DevServer {

// Makes the catalogue's pictures as real lossy WebP files: a gradient with stripes whose
// colours follow from the picture's name, so every slice and cover looks different but the
// same name always gives the same bytes. Encoded pictures are kept in memory.
class ImageGenerator {
public:
    static constexpr int MaxSide = 2048;

    // Empty when the size is out of range or encoding failed.
    std::shared_ptr<const std::string> Webp(const std::string& name, int width, int height);

    // Parses "<name>_<width>_<height>.webp"; false when the file name has another form.
    static bool ParseFileName(const std::string& fileName, std::string& name, int& width, int& height);

private:
    std::mutex _mutex;
    std::map<std::string, std::shared_ptr<const std::string>> _cache;
};

} // namespace Quillora::DevServer
