// The naming visitor: fields in the order of the struct's members whatever order the layout
// visits them in, lists with their records, nested objects, neighbours left out of a record.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "format/chunk_visitors.h"

namespace railkit::format {
namespace {

// Writes what it is handed as compact text: {a=1,b=[2,3]}; floats as ten times their value.
struct Out {
    std::string Written;
    bool AfterValue = false;
    void Separate() {
        if (AfterValue) Written += ',';
        AfterValue = false;
    }
    void BeginObject() {
        Separate();
        Written += '{';
    }
    void EndObject() {
        Written += '}';
        AfterValue = true;
    }
    void BeginArray() {
        Separate();
        Written += '[';
    }
    void EndArray() {
        Written += ']';
        AfterValue = true;
    }
    void Key(std::string_view key) {
        Separate();
        Written += std::string(key) + "=";
    }
    void Value(const std::string& v) {
        Separate();
        Written += v;
        AfterValue = true;
    }
    void Int(std::int64_t v) { Value(std::to_string(v)); }
    void Bool(bool v) { Value(v ? "true" : "false"); }
    void Float(float v) { Value(std::to_string(static_cast<int>(v * 10))); }
    void Text(std::string_view v) { Value("\"" + std::string(v) + "\""); }
};

struct Inner {
    float Num = 0;
    std::uint8_t Byte = 0;
};

struct Item {
    std::int32_t First = 0;
    Vector3 Pos;
    bool Flag = false;
};

struct Record {
    std::int32_t Length = 0;
    std::int32_t Count = 0;
    std::string Name;
    std::array<std::uint8_t, 2> Version{};
    std::vector<Item> Items;
    Inner Block;
    std::vector<Vector3> Points;
    std::vector<float> Grid;  // 2 columns, 3 rows, row by row
};

// A layout that visits the fields in another order than the struct holds them.
template <class IO>
void Layout(IO& io, Record& r) {
    io.Long(r.Count, "Count");
    io.String(r.Name, "Name");
    io.Reserved(4);
    io.Long(r.Length, "Length");
    io.Object(r.Block, "Block", [](IO& v, Inner& b) {
        v.Byte(b.Byte, "Byte");
        v.Single(b.Num, "Num");
    });
    io.List(r.Count, r.Items, "Items", 0, "", [&](Item& item) {
        // A record visited with a neighbour, as the element's curves are: only its own fields.
        Item neighbour;
        io.Flag(item.Flag, "Flag");
        io.Long(neighbour.First, "First");
        io.Vector(item.Pos, "Pos");
        io.Long(item.First, "First");
    });
    io.Bytes(r.Version, "Version");
    io.List(static_cast<std::int32_t>(r.Points.size()), r.Points, "Points", 0, "",
            [&](Vector3& p) { io.Vector(p); });
    io.Columns(r.Grid, 2, 3, "Grid");
}

std::string Named(Record& r) {
    Out out;
    NamingVisitor<Out> io(out);
    io.Begin();
    Layout(io, r);
    io.End();
    return out.Written;
}

TEST(NamingVisitorTest, NamesFieldsInTheStructsOrder) {
    Record r;
    r.Length = 7;
    r.Count = 2;
    r.Name = "Caf\xE9";
    r.Version = {1, 3};
    r.Items = {{5, {1, 2, 3}, true}, {6, {0, 0, 0}, false}, {9, {}, true}};
    r.Block = {2.5f, 4};
    r.Points = {{1, 1, 1}};
    r.Grid = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(Named(r),
              "{Length=7,Count=2,Name=\"Caf\xC3\xA9\",Version=[1,3],"
              "Items=[{First=5,Pos={X=10,Y=20,Z=30},Flag=true},"
              "{First=6,Pos={X=0,Y=0,Z=0},Flag=false}],"
              "Block={Num=25,Byte=4},Points=[{X=10,Y=10,Z=10}],Grid=[[10,30,50],[20,40,60]]}");
}

TEST(NamingVisitorTest, ListsHoldWhatTheCountAndTheVectorAgreeOn) {
    struct Case {
        const char* Name;
        std::int32_t Count;
        std::size_t Held;
        const char* Items;
    };
    const Case cases[] = {{"none", 0, 2, "Items=[]"},
                          {"negative count", -3, 2, "Items=[]"},
                          {"fewer held", 3, 1, "Items=[{First=0,Pos={X=0,Y=0,Z=0},Flag=false}]"}};
    for (const Case& c : cases) {
        Record r;
        r.Count = c.Count;
        r.Items.resize(c.Held);
        EXPECT_NE(Named(r).find(c.Items), std::string::npos) << c.Name << ": " << Named(r);
    }
    // A grid that its values do not fill is an empty list.
    Record r;
    r.Grid = {1, 2, 3};
    EXPECT_NE(Named(r).find("Grid=[]"), std::string::npos);
}

}  // namespace
}  // namespace railkit::format
