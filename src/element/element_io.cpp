#include "element/element_io.h"

#include "common/ansi_text.h"
#include "common/file_io.h"
#include "element/element_layout.h"
#include "format/byte_codec.h"
#include "format/chunk_visitors.h"

namespace railkit::element {

using detail::CurveRecord;
using detail::kCurveRecordBytes;

void ClearElement(ElementRecord& element) { element = ElementRecord{}; }

bool DecodeElement(std::span<const std::uint8_t> bytes, ElementRecord& element,
                   common::Status* error) {
    ClearElement(element);
    format::ByteReader reader(bytes);
    format::ReadingVisitor io(reader);
    try {
        if (reader.ReadTag() != "ELEM")
            reader.Fail("the file does not start with the tag \"ELEM\"");
        element.ElemLength = reader.ReadLong();
        io.Bytes(element.HeaderReserved);
        element.ElemNodeCount = reader.ReadLong();
        reader.RequireRecords(element.ElemNodeCount, kCurveRecordBytes, "curve count");
        element.ElemNodes.assign(static_cast<std::size_t>(element.ElemNodeCount) + 1,
                                 ElementNode{});
        for (std::size_t k = 1; k < element.ElemNodes.size(); ++k) {
            CurveRecord(io, element.ElemNodes[k - 1], element.ElemNodes[k]);
        }
        const std::span<const std::uint8_t> rest = bytes.subspan(reader.Pos());
        element.TrailingBytes.assign(rest.begin(), rest.end());
    } catch (const format::ReadError& e) {
        if (error) *error = common::Status::Failure(e.Message, e.Offset, "ELEM");
        return false;
    }
    return true;
}

bool ReadElementFile(const std::string& path, ElementRecord& element, common::Status* error) {
    auto fail = [&](std::string message) {
        if (error) *error = common::Status::Failure(std::move(message));
        return false;
    };
    if (path.empty()) return fail("No file name was given.");
    if (!common::PathExists(path)) return fail("The file \"" + path + "\" does not exist.");
    if (!common::EndsWithNoCase(path, ".nlelem")) {
        return fail("The file name does not end in \".nlelem\".");
    }
    ClearElement(element);
    common::FileBytes bytes;
    std::string readError;
    if (!bytes.Load(path, &readError, "ELEM")) return fail(readError);
    return DecodeElement(bytes.Span(), element, error);
}

std::vector<std::uint8_t> EncodeElement(const ElementRecord& element) {
    const std::int32_t count = std::max(element.ElemNodeCount, 0);
    const std::size_t trailer = element.TrailingBytes.empty() ? 68 : element.TrailingBytes.size();
    format::ByteWriter writer(76 + kCurveRecordBytes * static_cast<std::size_t>(count) + trailer);
    format::WritingVisitor io(writer);
    writer.WriteTag("ELEM");
    writer.WriteLong(element.ElemLength);
    std::array<std::uint8_t, 64> header = element.HeaderReserved;
    io.Bytes(header);
    writer.WriteLong(element.ElemNodeCount);
    // Nodes the vector lacks are written as zero nodes, so the file holds what its count says.
    auto node = [&](std::int32_t k) {
        const auto i = static_cast<std::size_t>(k);
        return i < element.ElemNodes.size() ? element.ElemNodes[i] : ElementNode{};
    };
    for (std::int32_t k = 1; k <= count; ++k) {
        ElementNode from = node(k - 1);
        ElementNode to = node(k);
        CurveRecord(io, from, to);
    }
    if (element.TrailingBytes.empty()) {
        writer.WriteZeros(64);
        writer.WriteLong(0);
    } else {
        for (std::uint8_t b : element.TrailingBytes) writer.WriteByte(b);
    }
    return writer.Take();
}

std::string ElementSavePath(const std::string& path) {
    return common::EndsWithNoCase(path, ".nlelem") ? path : path + ".nlelem";
}

common::Status WriteElementFile(const std::string& path, const ElementRecord& element) {
    if (path.empty()) return common::Status::Failure("No file name was given.");
    return common::WriteFileAtomic(ElementSavePath(path), EncodeElement(element));
}

}  // namespace railkit::element
