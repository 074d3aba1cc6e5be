#pragma once
// The piece table and the bar-layer colours: which sprite, draw mode and collider each bar shape
// id uses, and the default colour of each bar layer. Loaded from assets/config/bar_config.json.

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/BarLayer.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BarDefine {
    BarLayer layer = BarLayer::Bar1;
    engine::Color color;
};

enum class ColliderType { Polygon = 0, Circle = 1 };

struct PieceConfig {
    std::string id;
    engine::SpriteRef view;
    std::vector<engine::SpriteRef> additionalViews;
    engine::SpriteDrawMode drawMode = engine::SpriteDrawMode::Simple;
    ColliderType colliderType = ColliderType::Polygon;
    // Where a cage places its pet.
    engine::Vector2 offset;
    // Convex collider paths in units of the drawn size, centred on the view: (-0.5, -0.5) is the
    // bottom-left corner of the bar whatever its size. Empty: the view's whole rectangle.
    std::vector<std::vector<engine::Vector2>> colliderPaths;
};

class BarConfigAsset {
public:
    std::vector<BarDefine> barDefines;
    std::vector<PieceConfig> pieces;

    // The entry or none; the table is built from `pieces` on the first lookup.
    const PieceConfig* GetPieceConfig(std::string_view id);
    // A new entry (simple draw mode, polygon, no extra views, zero offset) stored under `id`.
    const PieceConfig& Add(std::string id, engine::SpriteRef sprite);
    // The first define of that layer, or none.
    const BarDefine* GetBarDefine(BarLayer layer) const;
    const BarDefine* GetBarDefine(int deep) const;

    // The asset, or the problem naming the file and field.
    static engine::Result<std::shared_ptr<BarConfigAsset>>
    Load(std::string_view relativePath = "config/bar_config.json");
    static engine::Result<std::shared_ptr<BarConfigAsset>> FromJson(std::string_view text,
                                                                    std::string_view fileName);

private:
    void BuildTable();
    bool built_ = false;
    std::map<std::string, PieceConfig, std::less<>> dictPiece_;
};
