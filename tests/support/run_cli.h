// Runs railkit-cli as a user would, capturing what it prints and its exit code.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace railkit::testing {

struct CliResult {
    int ExitCode = -1;
    std::string Out;  // standard output and standard error, in the order written
};

// Quotes one argument for the POSIX shell.
inline std::string ShellQuote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// Runs the CLI at cliPath with args; without withErr, standard error is dropped from Out.
inline CliResult RunCli(const std::string& cliPath, const std::vector<std::string>& args,
                        bool withErr = true) {
    std::string command = ShellQuote(cliPath);
    for (const auto& a : args) command += " " + ShellQuote(a);
    command += withErr ? " 2>&1" : " 2>/dev/null";
    CliResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.Out.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace railkit::testing
