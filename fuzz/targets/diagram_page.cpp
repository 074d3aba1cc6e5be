// The bytes inside a compressed draw.io page (raw deflate of the URI-encoded model), wrapped in
// Base64 and a one-page document here so that the fuzzer mutates the deflate stream itself.

#include "FuzzSupport.h"
#include "framework/Encryption.h"
#include "level/DiagramFile.h"

#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string document =
        "<mxfile><diagram id=\"p\" name=\"Page-1\">" +
        RArereruza::Utils::Encryption::ToBase64(std::span<const uint8_t>(data, size)) +
        "</diagram></mxfile>";
    const engine::Result<DiagramFile> file = LoadDiagram(document);
    if (!file) return 0;
    for (const MObject& object : file->Diagram.GraphModel.Root.Objects) {
        (void)object.BoardPosition();
        (void)object.Rotation();
    }
    return 0;
}
