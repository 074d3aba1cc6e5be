// A level document as a designer's file holds it: plain or compressed pages, read by the diagram
// reader, then every piece's derived values as the level builder asks for them.

#include "FuzzSupport.h"
#include "level/DiagramFile.h"

namespace {

void Walk(const DiagramFile& file) {
    for (const MObject& object : file.Diagram.GraphModel.Root.Objects) {
        try {
            (void)object.BoardPosition();
        } catch (const DiagramError&) {
        }
        (void)object.Rotation();
        (void)object.base64ImageData();
        (void)object.ToString();
        if (object.TutorialData) {
            try {
                (void)XmlTutorialData::Parse(*object.TutorialData, object.Id.value_or(""));
            } catch (const DiagramError&) {
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    try {
        Walk(LoadDiagram(fuzz::Text(data, size)));
    } catch (const DiagramError&) {
    }
    return 0;
}
