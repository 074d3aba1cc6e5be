/*
 * Draws looks as a grid of posed pets and saves the picture. RenderSheet first works out the grid
 * and picture size, then gives RenderScreenshot a callback that fills the scene: a camera over the
 * whole grid, tiles made by AddTile, and a fresh rig from AddPet for each pose shown. The grid
 * starts at the world origin, with columns running towards positive x and rows towards negative y.
 * The sorting orders keep tiles, pets and cage apart in depth, since they all stand at z 0.
 */
#include "PetSheet.h"

#include "engine/backend/sdl/SdlScreenshot.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <map>

namespace petview {

namespace {

// Where the feet of a look at scale 1 stand.
constexpr float kGroundY = -0.7f;
// Width over height.
constexpr float kViewAspect = 9.0f / 16.0f;
// Ground strips use the tile order plus one, -99, which still lies below the pets.
constexpr int kOrderTile = -100;
constexpr int kOrderPet = 0;
constexpr int kOrderCage = 10;

// Built on the first call and shared by all tiles after that. The buffer is 2 x 2 pixels of 4
// bytes, 16 in all. AddTile passes a tile's size as its scale, so the sprite has to measure one
// world unit across.
engine::SpriteRef WhiteSprite() {
    static const engine::SpriteRef white =
        engine::Sprites::FromPixels("petview_white", 2, 2, std::vector<uint8_t>(16, 255), 2);
    return white;
}

void AddTile(engine::Engine& engine, engine::Vector2 centre, engine::Vector2 size,
             engine::Color color, int order) {
    engine::SceneObject& tile = engine.CreateObject("Tile");
    tile.transform().SetPosition({centre.x, centre.y, 0});
    tile.transform().SetLocalScale({size.x, size.y, 1});
    auto& renderer = tile.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = WhiteSprite();
    renderer.color = color;
    renderer.sortingOrder = order;
}

// The look's rig at `centre`, its clip `clip` held at `normalizedTime`.
void AddPet(engine::Engine& engine, const Look& look, engine::Vector2 centre,
            const engine::AnimationClip* clip, float normalizedTime) {
    engine::SceneObject& root = engine.CreateObject(look.name);
    root.transform().SetPosition({centre.x, centre.y, 0});
    // Part orders may run from -32000 to 32000, so the group gives the pet as a whole the single
    // order 0. Without it a part of order 11 would compete directly with the cage at 10.
    auto& group = root.AddComponent<engine::SortingGroup>();
    group.sortingOrder = kOrderPet;
    // Filled as the parts are built, so a parent is found only if it comes earlier in the list. A
    // part whose parent is not found is skipped and never entered, which in turn skips parts that
    // hang from it. When two parts share a name, both are built but children attach to the first.
    std::map<std::string, engine::Transform*, std::less<>> byName;
    for (const LookPart& part : look.parts) {
        engine::Transform* parent = &root.transform();
        if (!part.parent.empty()) {
            const auto it = byName.find(part.parent);
            if (it == byName.end()) continue;
            parent = it->second;
        }
        engine::SceneObject& object = engine.CreateObject(part.name, parent);
        object.transform().SetLocalPosition({part.position.x, part.position.y, 0});
        object.transform().SetLocalEulerAngles({0, 0, part.rotation});
        object.transform().SetLocalScale({part.scale.x, part.scale.y, 1});
        // A part without a sprite still gets its object, so it can serve as a joint for other
        // parts.
        if (!part.sprite.empty()) {
            auto& renderer = object.AddComponent<engine::SpriteRenderer>();
            renderer.sprite = engine::Sprites::Get(part.sprite);
            renderer.sortingOrder = part.order;
            renderer.color.a = part.alpha;
        }
        byName.emplace(part.name, &object.transform());
    }
    // Without a clip the rig stays in the rest pose set by its parts.
    if (!clip) return;
    auto& animator = root.AddComponent<engine::Animator>();
    animator.AddClip(*clip);
    // Speed 0 holds the pose at the time given to Play. The clip must be added first, since Play
    // asks for it by name.
    animator.speed = 0;
    animator.Play(clip->name, normalizedTime);
}

} // namespace

bool RenderSheet(const std::vector<Look>& looks, const SheetOptions& options, std::string& error) {
    size_t rows = 0;
    // A look without clips still takes one row for its rest pose, so looks with 3 and 0 clips need
    // 4 rows. The count is 0 only when there are no looks.
    for (const Look& look : looks)
        rows += std::max<size_t>(look.clips.size(), 1);
    if (rows == 0) {
        error = "no look to draw";
        return false;
    }
    const int samples = std::clamp(options.samples, 1, 24);
    const int columns = samples + (options.cage ? 1 : 0);
    const float cell = options.cell;
    const float width = static_cast<float>(columns) * cell;
    const float height = static_cast<float>(rows) * cell;
    // The game's view is letterboxed to 9:16, so the picture takes that shape around the grid.
    const float viewHeight = std::max(height, width / kViewAspect);
    engine::ScreenshotOptions shot;
    shot.path = options.path;
    // With 5 samples and the cage column, 6 cells of 2.1 are 12.6 wide, which needs a view 22.4
    // high; four rows take only 8.4. At 80 pixels per unit that makes about 1792 pixels high and
    // 1008 wide.
    shot.height = static_cast<int>(viewHeight * static_cast<float>(options.pixelsPerUnit));
    shot.width = static_cast<int>(static_cast<float>(shot.height) * kViewAspect);
    shot.frames = 1;
    return engine::RenderScreenshot(
        shot,
        [&](engine::Engine& engine) {
            engine::SceneObject& cameraObject = engine.CreateObject("Main Camera");
            cameraObject.SetTag("MainCamera");
            cameraObject.transform().SetPosition({width / 2, -height / 2, -10});
            auto& camera = cameraObject.AddComponent<engine::Camera>();
            // The size is half the view's height. As viewHeight covers both the rows and the width
            // at 9:16, the whole grid fits around the camera at its middle.
            camera.orthographicSize = viewHeight / 2;
            camera.backgroundColor = {0.35f, 0.33f, 0.31f, 1};
            // Runs on across the looks, so the second look's rows start below the first's.
            size_t row = 0;
            for (const Look& look : looks) {
                const bool trapped = look.name == "trapped";
                const engine::Color shade = trapped ? engine::Color{1.0f, 0.95f, 0.86f, 1}
                                                    : engine::Color{0.86f, 0.93f, 1.0f, 1};
                const size_t lookRows = std::max<size_t>(look.clips.size(), 1);
                for (size_t r = 0; r < lookRows; ++r, ++row) {
                    const engine::AnimationClip* clip =
                        r < look.clips.size() ? &look.clips[r] : nullptr;
                    const float y = -(static_cast<float>(row) + 0.5f) * cell;
                    for (int c = 0; c < columns; ++c) {
                        const float x = (static_cast<float>(c) + 0.5f) * cell;
                        const bool cageColumn = options.cage && c == samples;
                        // The 0.06 taken off each side leaves a gap between neighbouring tiles.
                        AddTile(engine, {x, y}, {cell - 0.06f, cell - 0.06f}, shade, kOrderTile);
                        AddTile(engine, {x, y + kGroundY - 0.02f}, {cell - 0.06f, 0.03f},
                                {0.6f, 0.5f, 0.4f, 0.5f}, kOrderTile + 1);
                        if (cageColumn) {
                            // Rows of other looks keep a bare tile in the cage column, so the grid
                            // stays even.
                            if (!trapped) continue;
                            // A 150 px pet centred 5 px below the 200 px cage's centre.
                            AddPet(engine, look, {x, y}, clip, 0);
                            engine::SceneObject& cage = engine.CreateObject("Cage");
                            cage.transform().SetPosition({x, y + 0.05f, 0});
                            auto& bars = cage.AddComponent<engine::SpriteRenderer>();
                            bars.sprite = engine::Sprites::Get("cage");
                            bars.sortingOrder = kOrderCage;
                            continue;
                        }
                        // A loop's last sample would repeat its first; a one-shot shows its end.
                        const float steps =
                            static_cast<float>(clip && clip->loop ? samples : samples - 1);
                        // Five samples of a loop fall at 0, 0.2, 0.4, 0.6 and 0.8, those of a
                        // one-shot at 0, 0.25, 0.5, 0.75 and 1. A one-shot with a single sample
                        // has no steps and shows its start, which avoids dividing by zero.
                        const float at = steps > 0 ? static_cast<float>(c) / steps : 0;
                        AddPet(engine, look, {x, y}, clip, at);
                    }
                }
            }
        },
        &error);
}

} // namespace petview
