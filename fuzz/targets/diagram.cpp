// A level document as a designer's file holds it: plain or compressed pages, read by the diagram
// reader, then every piece's derived values as the level builder asks for them. The same text is
// also read in place, as the game reads a stage: the same records, whose cell texts are views of
// the text, read while it lives.

#include "FuzzSupport.h"
#include "level/DiagramFile.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const engine::Result<DiagramFile> file = LoadDiagram(fuzz::Text(data, size));
    std::string text(fuzz::Text(data, size));
    const engine::Result<DiagramFile> inPlace = LoadDiagramInPlace(text);
    if (inPlace.ok() != file.ok()) std::abort();
    if (!file) {
        if (inPlace.problem().Text() != file.problem().Text()) std::abort();
        return 0;
    }
    if (!(*inPlace == *file)) std::abort();
    for (const MObject& object : inPlace->Diagram.GraphModel.Root.Objects) {
        (void)object.BoardPosition();
        (void)object.Rotation();
        (void)object.base64ImageData();
        (void)object.ToString();
        if (object.TutorialData)
            (void)XmlTutorialData::Parse(*object.TutorialData, object.Id.value_or(""));
    }
    return 0;
}
