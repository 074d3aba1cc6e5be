// A level document built into live pieces by the game's level reader, as the play controller
// loads a stage, then a few physics steps of what it built and the whole level torn down.

#include "FuzzSupport.h"
#include "engine/backend/null/Headless.h"
#include "level/LevelXmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static engine::Headless headless;
    engine::Engine& engine = headless.engine();
    engine::SceneObject& made = engine.Instantiate(LevelXmlReader::Template());
    if (auto* reader = made.GetComponent<LevelXmlReader>()) {
        if (const engine::Result<BuiltLevel> built = reader->Read(fuzz::Text(data, size)))
            headless.Frames(3);
    }
    engine.DestroyImmediate(made);
    headless.Frame();
    return 0;
}
