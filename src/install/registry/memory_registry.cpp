#include "install/registry/memory_registry.h"

#include "common/unicode_text.h"

namespace railkit::install {
namespace {

std::string Result(const RegError& e) { return e.Kind == RegFailure::None ? " -> ok" : " -> fail"; }

std::string Printable(const std::string& data) {
    std::string out;
    for (char c : data) {
        if (c == '\0') {
            out += "\\0";
        } else {
            out += c;
        }
    }
    return out;
}

RegError Denied(std::uint32_t root, const std::string& keyPath) {
    return RegError::Fail(RegFailure::AccessDenied,
                          "Cannot change " + RootName(root) + "\\" + keyPath + ": Access denied.");
}

// Names compared as Windows compares them.
std::string FoldedKey(const std::string& utf8) {
    std::u16string text = common::Utf8ToUtf16(utf8);
    for (char16_t& c : text) c = common::FoldCase(c);
    return common::Utf16ToUtf8(text);
}

}  // namespace

std::string MemoryRegistry::Id(std::uint32_t root, const std::string& keyPath) {
    return FoldedKey(RootName(root) + "\\" + keyPath);
}

MemoryRegistry::Key& MemoryRegistry::Create(std::uint32_t root, const std::string& keyPath) {
    // Parents first, as RegCreateKey makes them.
    for (std::size_t at = keyPath.find('\\'); at != std::string::npos;
         at = keyPath.find('\\', at + 1)) {
        const std::string parent = keyPath.substr(0, at);
        keys_.try_emplace(Id(root, parent), Key{RootName(root) + "\\" + parent, {}});
    }
    return keys_.try_emplace(Id(root, keyPath), Key{RootName(root) + "\\" + keyPath, {}})
        .first->second;
}

void MemoryRegistry::SetRaw(std::uint32_t root, const std::string& keyPath,
                            const std::string& valueName, std::uint32_t type, std::string data) {
    Create(root, keyPath).Values[FoldedKey(valueName)] = {type, std::move(data)};
}

void MemoryRegistry::CreateKey(std::uint32_t root, const std::string& keyPath) {
    Create(root, keyPath);
}

bool MemoryRegistry::HasKey(std::uint32_t root, const std::string& keyPath) const {
    return keys_.count(Id(root, keyPath)) != 0;
}

const MemoryRegistry::Value* MemoryRegistry::Find(std::uint32_t root, const std::string& keyPath,
                                                  const std::string& valueName) const {
    auto key = keys_.find(Id(root, keyPath));
    if (key == keys_.end()) return nullptr;
    auto value = key->second.Values.find(FoldedKey(valueName));
    return value == key->second.Values.end() ? nullptr : &value->second;
}

std::vector<std::string> MemoryRegistry::Keys() const {
    std::vector<std::string> out;
    for (const auto& [id, key] : keys_) out.push_back(key.Path);
    return out;
}

RegError MemoryRegistry::QueryValue(std::uint32_t root, const std::string& keyPath,
                                    const std::string& valueName, Query& query) {
    RegError e;
    const Value* value = nullptr;
    if (!HasKey(root, keyPath)) {
        e = RegError::Fail(RegFailure::NotFound,
                           "The key " + RootName(root) + "\\" + keyPath + " does not exist.");
    } else if (!(value = Find(root, keyPath, valueName))) {
        e = RegError::Fail(RegFailure::NotFound, "The key " + RootName(root) + "\\" + keyPath +
                                                     " has no value \"" + valueName + "\".");
    } else {
        query.Type = value->Type;
        query.Data = value->Data;
    }
    log_.push_back("read " + RootName(root) + "\\" + keyPath + " [" + valueName + "]" + Result(e));
    return e;
}

RegError MemoryRegistry::SetValue(std::uint32_t root, const std::string& keyPath,
                                  const std::string& valueName, std::uint32_t type,
                                  const std::string& data, bool& existed) {
    RegError e;
    existed = HasKey(root, keyPath);
    if (readOnly_) {
        e = RegError::Fail(RegFailure::Refused, "The memory registry is read-only.");
    } else if (deniedRoot_ != 0 && root == deniedRoot_) {
        e = Denied(root, keyPath);
    } else if (keyPath.empty()) {
        e = RegError::Fail(RegFailure::System, "No key was named.");
    } else {
        Key& key = Create(root, keyPath);
        if (type != 0) key.Values[FoldedKey(valueName)] = {type, data};
    }
    log_.push_back("write " + RootName(root) + "\\" + keyPath + " [" + valueName +
                   "] = " + Printable(data) + Result(e));
    return e;
}

RegError MemoryRegistry::DeleteKey(std::uint32_t root, const std::string& keyPath) {
    RegError e;
    const std::string id = Id(root, keyPath);
    auto key = keys_.find(id);
    if (readOnly_) {
        e = RegError::Fail(RegFailure::Refused, "The memory registry is read-only.");
    } else if (deniedRoot_ != 0 && root == deniedRoot_) {
        e = Denied(root, keyPath);
    } else if (keyPath.empty() || key == keys_.end()) {
        e = RegError::Fail(RegFailure::NotFound,
                           "The key " + RootName(root) + "\\" + keyPath + " does not exist.");
    } else {
        auto child = keys_.lower_bound(id + "\\");
        if (child != keys_.end() && child->first.rfind(id + "\\", 0) == 0) {
            e = RegError::Fail(RegFailure::HasSubkeys, "The key " + RootName(root) + "\\" +
                                                           keyPath + " still has subkeys.");
        } else {
            keys_.erase(key);
        }
    }
    log_.push_back("remove " + RootName(root) + "\\" + keyPath + Result(e));
    return e;
}

void MemoryRegistry::SetVariable(const std::string& name, const std::string& value) {
    variables_[FoldedKey(name)] = value;
}

std::optional<std::string> MemoryRegistry::Variable(const std::string& name) {
    const auto found = variables_.find(FoldedKey(name));
    if (found == variables_.end()) return std::nullopt;
    return found->second;
}

}  // namespace railkit::install
