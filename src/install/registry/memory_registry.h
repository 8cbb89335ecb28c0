// A registry held in memory, for tests: keys and values as the Win32 registry keeps them, and a
// log of every operation.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "install/registry/registry.h"

namespace railkit::install {

class MemoryRegistry final : public Registry {
  public:
    // One stored value: its type and its data as a query returns them.
    struct Value {
        std::uint32_t Type = 0;
        std::string Data;
    };

    std::string Describe() const override { return "memory registry"; }

    // Stores a value directly (creating the key and its parents), bypassing RegWriteValue's
    // conversions, so that a test can lay out any data.
    void SetRaw(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                std::uint32_t type, std::string data);
    // Creates an empty key and its parents.
    void CreateKey(std::uint32_t root, const std::string& keyPath);
    // True when the key exists.
    bool HasKey(std::uint32_t root, const std::string& keyPath) const;
    // The stored value, or nullptr.
    const Value* Find(std::uint32_t root, const std::string& keyPath,
                      const std::string& valueName) const;
    // Every key, as "ROOT\path", in order of their upper-cased names (common::FoldCase).
    std::vector<std::string> Keys() const;
    // The operations made through the interface, one line each: "read ROOT\path [name]",
    // "write ROOT\path [name] = data" or "remove ROOT\path", with "-> ok" or "-> fail".
    const std::vector<std::string>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // When set, every write and removal is refused (to test failure reports).
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // When set, every write and removal under root is refused for want of rights, as Windows
    // refuses HKEY_CLASSES_ROOT to a user without administrator rights.
    void DenyRoot(std::uint32_t root) { deniedRoot_ = root; }
    // Counts the calls of NotifyFileTypesChanged, and the operations logged before the last one.
    void NotifyFileTypesChanged() override {
        ++notified_;
        logBeforeNotice_ = log_.size();
    }
    int Notified() const { return notified_; }
    std::size_t LogBeforeNotice() const { return logBeforeNotice_; }
    // Gives the environment variable name (any letter case) a value for expanding
    // REG_EXPAND_SZ values.
    void SetVariable(const std::string& name, const std::string& value);

  protected:
    RegError QueryValue(std::uint32_t root, const std::string& keyPath,
                        const std::string& valueName, Query& query) override;
    RegError SetValue(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                      std::uint32_t type, const std::string& data, bool& existed) override;
    RegError DeleteKey(std::uint32_t root, const std::string& keyPath) override;
    std::optional<std::string> Variable(const std::string& name) override;

  private:
    struct Key {
        std::string Path;                     // as first spelled
        std::map<std::string, Value> Values;  // by upper-cased name (common::FoldCase)
    };
    static std::string Id(std::uint32_t root, const std::string& keyPath);
    Key& Create(std::uint32_t root, const std::string& keyPath);

    std::map<std::string, Key> keys_;  // by upper-cased "ROOT\path"
    std::vector<std::string> log_;
    bool readOnly_ = false;
    std::uint32_t deniedRoot_ = 0;
    int notified_ = 0;
    std::size_t logBeforeNotice_ = 0;
    std::map<std::string, std::string> variables_;  // by upper-cased name
};

}  // namespace railkit::install
