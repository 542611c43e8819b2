#pragma once

#include "devserver/DevServer.h"

#include <string>

namespace Quillora::DevServer {

struct CommandLine {
    DevServerOptions options;
    bool help = false;
};

// False with a message for an unknown option, a missing value, or a number that is not
// whole or out of range (port 0..65535, seed 0..4294967295).
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& parsed, std::string& error);
std::string Usage();

} // namespace Quillora::DevServer
