// The program's one way into the Windows registry: read a value, write a value, remove a key.
// Backends: the Win32 registry (Windows builds), a Wine prefix's text hives (Linux) and memory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "common/status.h"

namespace railkit::install {

// Predefined root keys, as the callers pass them.
inline constexpr std::uint32_t kHkeyClassesRoot = 0x80000000u;
inline constexpr std::uint32_t kHkeyCurrentUser = 0x80000001u;

// Value types that RegWriteValue knows.
inline constexpr std::int32_t kRegSz = 1;
inline constexpr std::int32_t kRegBinary = 3;
inline constexpr std::int32_t kRegDword = 4;

// Keys are opened with this access mask (KEY_ALL_ACCESS), for reading as well as for writing.
inline constexpr std::uint32_t kRegAccessMask = 0x2003Fu;

// A query reads at most this many bytes (for a text: this many UTF-16 units, its terminating zero
// included, the characters the ANSI form would read); a larger value cannot be read.
inline constexpr std::size_t kRegReadLimit = 1024;

// The data handed to RegWriteValue: text or a number. It is converted to the value type's form.
using RegData = std::variant<std::string, std::int64_t>;

// Why an operation failed. NotFound covers a missing key or value; Refused means the backend
// would not change anything (for example a Wine prefix whose wineserver is running);
// AccessDenied means the user lacks the rights (HKEY_CLASSES_ROOT without administrator rights).
enum class RegFailure {
    None,
    NotFound,
    HasSubkeys,
    TooLarge,
    WrongType,
    Refused,
    AccessDenied,
    BadData,
    System
};

// Why an operation failed: the program's one error shape (Ok false and a sentence for the user
// in Message) with the kind of failure; after a success Ok is true and Kind is None.
struct RegError : common::Status {
    RegFailure Kind = RegFailure::None;

    static RegError Fail(RegFailure kind, std::string message) {
        RegError e;
        e.Ok = false;
        e.Message = std::move(message);
        e.Kind = kind;
        return e;
    }
};

// The registry operations. Strings (paths, names, text values) are UTF-8, as everywhere inside the
// program; each backend converts them at its edge (the Win32 one to UTF-16 for the wide API).
// Key paths are parts separated by "\", without a leading "\". Every call is self-contained: no
// handle or cache outlives it. Nothing throws.
class Registry {
  public:
    virtual ~Registry() = default;

    // Reads value valueName ("" for the key's default value) of root\keyPath into result. True
    // when a REG_SZ value was read: the data the query returned, with one terminating zero byte
    // dropped. False, with result unchanged, when the key does not open, the value is missing or
    // longer than 1024 characters, or is of another type than REG_SZ.
    bool RegReadValue(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                      std::string& result, RegError* error = nullptr);

    // RegReadValue for a value that names a folder: a REG_EXPAND_SZ value is read too, with each
    // "%NAME%" in it replaced by the variable's value on the system this registry belongs to (a
    // Wine prefix's own values of the standard variables). False, with the message naming the
    // variable, when one has no value there.
    bool RegReadPath(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                     std::string& result, RegError* error = nullptr);

    // Writes value as valueName of root\keyPath, creating the key and its missing parents.
    // kRegSz: the text and one terminating zero; kRegBinary: the text's bytes; kRegDword: the
    // value as a 32-bit signed number. Another type writes nothing and gives true only when the
    // key already existed. On failure value becomes the empty string and the result is false.
    bool RegWriteValue(std::uint32_t root, const std::string& keyPath, std::int32_t valueType,
                       const std::string& valueName, RegData& value, RegError* error = nullptr);

    // Deletes root\keyPath. False when it does not exist, still has subkeys, or cannot be
    // deleted.
    bool RegRemoveKey(std::uint32_t root, const std::string& keyPath, RegError* error = nullptr);

    // A short description of where this registry lives, for messages ("Wine prefix /home/a/.wine").
    virtual std::string Describe() const = 0;

    // Tells the shell that file types changed, so that Explorer shows the new icon and actions
    // without a restart (Windows: SHChangeNotify(SHCNE_ASSOCCHANGED)). Nothing elsewhere: Wine
    // reads the hives when it starts.
    virtual void NotifyFileTypesChanged() {}

  protected:
    // The raw result of a value query, as RegQueryValueEx gives it for a buffer of kRegReadLimit
    // characters: the type and the data (UTF-8 text, zero included, for string types).
    struct Query {
        std::uint32_t Type = 0;
        std::string Data;
    };

    // Backend hooks. Each returns a RegError whose Kind is None on success.
    virtual RegError QueryValue(std::uint32_t root, const std::string& keyPath,
                                const std::string& valueName, Query& query) = 0;
    // Opens root\keyPath (existed = true) or creates it with its parents (existed = false), then
    // stores data of type as valueName; type 0 stores nothing (the "other type" case).
    virtual RegError SetValue(std::uint32_t root, const std::string& keyPath,
                              const std::string& valueName, std::uint32_t type,
                              const std::string& data, bool& existed) = 0;
    virtual RegError DeleteKey(std::uint32_t root, const std::string& keyPath) = 0;
    // The value of the environment variable name (any letter case) on the system this registry
    // belongs to; nothing when it has none. The default knows no variable.
    virtual std::optional<std::string> Variable(const std::string& name);

  private:
    bool Read(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
              bool expand, std::string& result, RegError* error);
};

// text with each "%NAME%" replaced by variable(NAME), as Windows expands a REG_EXPAND_SZ value:
// "%" with no closing "%" and "%%" stay as they are. False, with unknown set to the first name that
// has no value, when one has none.
bool ExpandVariables(const std::string& text,
                     const std::function<std::optional<std::string>(const std::string&)>& variable,
                     std::string& expanded, std::string& unknown);

// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", or the number in hex for any other root.
std::string RootName(std::uint32_t root);

// Converts data to the bytes a value of type is written with (see RegWriteValue). False when a
// text does not hold a number that fits a 32-bit signed integer, for kRegDword.
bool EncodeRegData(std::int32_t valueType, const RegData& value, std::string& bytes);

}  // namespace railkit::install
