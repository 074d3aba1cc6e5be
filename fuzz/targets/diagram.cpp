// A level document as a designer's file holds it: plain or compressed pages, read by the diagram
// reader, then every piece's derived values as the level builder asks for them.

#include "FuzzSupport.h"
#include "level/DiagramFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const engine::Result<DiagramFile> file = LoadDiagram(fuzz::Text(data, size));
    if (!file) {
        (void)file.problem().Text();
        return 0;
    }
    for (const MObject& object : file->Diagram.GraphModel.Root.Objects) {
        (void)object.BoardPosition();
        (void)object.Rotation();
        (void)object.base64ImageData();
        (void)object.ToString();
        if (object.TutorialData)
            (void)XmlTutorialData::Parse(*object.TutorialData, object.Id.value_or(""));
    }
    return 0;
}
