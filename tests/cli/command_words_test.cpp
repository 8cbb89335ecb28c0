// The Windows command line split as the C runtime splits it, and the expansion of unquoted
// wildcards.
#include "cli/command_words.h"

#include <gtest/gtest.h>

#include <map>

namespace railkit::cli {
namespace {

TEST(CommandWords, SplitLikeTheRuntime) {
    struct Case {
        std::string Line;
        std::vector<std::pair<std::string, bool>> Words;  // text, quoted
    };
    const Case cases[] = {
        {R"(railkit-cli.exe mirror *.nltrack --out-dir out)",
         {{"mirror", false}, {"*.nltrack", false}, {"--out-dir", false}, {"out", false}}},
        {R"("C:\Program Files\railkit-cli.exe" "*.nltrack" a"b c"d)",
         {{"*.nltrack", true}, {"ab cd", true}}},
        {R"(p a\\b a\"b "a\\" "x\\\"y" c:\tracks\*.nltrack)",
         {{"a\\\\b", false},
          {"a\"b", false},
          {"a\\", true},
          {"x\\\"y", true},
          {"c:\\tracks\\*.nltrack", false}}},
        {"p \t two  \"\"  \"say \"\"hi\"\"\" ", {{"two", false}, {"", true}, {"say \"hi\"", true}}},
        {"p", {}},
    };
    for (const Case& c : cases) {
        const std::vector<CommandWord> words = SplitCommandLine(c.Line);
        ASSERT_EQ(words.size(), c.Words.size()) << c.Line;
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i].Text, c.Words[i].first) << c.Line << " word " << i;
            EXPECT_EQ(words[i].Quoted, c.Words[i].second) << c.Line << " word " << i;
        }
    }
}

TEST(CommandWords, UnquotedPatternsExpand) {
    // The folders and what the system finds for each pattern.
    const std::map<std::string, std::vector<std::string>> found = {
        {"*.nltrack", {"b.nltrack", "A.nltrack", ".", "..", "c.NLTRACK"}},
        {"tracks\\?.nlelem", {"e.nlelem"}},
        {"*.none", {}},
    };
    std::vector<std::pair<std::string, std::string>> asked;
    auto list = [&](const std::string& folder, const std::string& pattern) {
        asked.emplace_back(folder, pattern);
        const auto it = found.find(folder + pattern);
        return it == found.end() ? std::vector<std::string>{} : it->second;
    };
    const std::vector<CommandWord> words = {
        {"mirror", false},   {"*.nltrack", false}, {"tracks\\?.nlelem", false},
        {"*.nltrack", true}, {"*.none", false},    {"--out-dir", false},
        {"out", false},
    };
    const std::vector<std::string> expected = {"mirror",    "A.nltrack",        "b.nltrack",
                                               "c.NLTRACK", "tracks\\e.nlelem", "*.nltrack",
                                               "*.none",    "--out-dir",        "out"};
    EXPECT_EQ(ExpandWildcards(words, list), expected);
    // Quoted words and words without a pattern are never looked up.
    const std::vector<std::pair<std::string, std::string>> lookedUp = {
        {"", "*.nltrack"}, {"tracks\\", "?.nlelem"}, {"", "*.none"}};
    EXPECT_EQ(asked, lookedUp);
}

}  // namespace
}  // namespace railkit::cli
