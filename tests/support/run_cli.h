// Runs railkit-cli as a user would, capturing what it prints and its exit code.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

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

// Runs the CLI at cliPath with args; without withErr, standard error is dropped from Out. With
// stdinPath, standard input comes from that file.
inline CliResult RunCli(const std::string& cliPath, const std::vector<std::string>& args,
                        bool withErr = true, const std::string& stdinPath = "") {
    std::string command = ShellQuote(cliPath);
    for (const auto& a : args) command += " " + ShellQuote(a);
    if (!stdinPath.empty()) command += " <" + ShellQuote(stdinPath);
    command += withErr ? " 2>&1" : " 2>/dev/null";
    CliResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.Out.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Runs the CLI with its standard output and error on a terminal (a pseudo-terminal in raw mode,
// so that the bytes arrive as the program wrote them), capturing what it prints.
inline CliResult RunCliOnTerminal(const std::string& cliPath,
                                  const std::vector<std::string>& args) {
    CliResult result;
    int master = -1, slave = -1;
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&master, &slave, nullptr, &raw, nullptr) != 0) return result;
    const pid_t pid = fork();
    if (pid == 0) {
        close(master);
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        close(slave);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(cliPath.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(cliPath.c_str(), argv.data());
        _exit(127);
    }
    close(slave);
    std::array<char, 4096> buffer;
    while (true) {
        // After the program ends the terminal reports an error (EIO) once all is read.
        const ssize_t n = read(master, buffer.data(), buffer.size());
        if (n <= 0) break;
        result.Out.append(buffer.data(), static_cast<std::size_t>(n));
    }
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace railkit::testing
