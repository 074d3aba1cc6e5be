/*
 * Turns a JSON document into bar-layer colours and piece records, then answers lookups of pieces
 * by id. Load reads the text and FromJson runs a Reader over it, whose checks throw at the first
 * bad field, so a caller gets a whole asset or one problem. The `pieces` list is only the source:
 * lookups go through dictPiece_, which is filled from it once, by whichever of GetPieceConfig or
 * Add is called first. Changes made to `pieces` after that moment no longer reach the lookups.
 */
#include "level/BarConfigAsset.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "level/ConfigReader.h"
#include "level/HtmlColor.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>

using Json = nlohmann::json;

namespace {

// Reads the bar looks and piece table, naming the file and the dotted field in every error.
class Reader : public ConfigReader {
public:
    using ConfigReader::ConfigReader;

    // The caller must have checked that `key` is there: at() throws the JSON library's own
    // exception for a missing key, which Run would report without the dotted field. The type must
    // match exactly, so a null is refused just like any other wrong type.
    const Json& Member(const Json& object, const char* key, const std::string& field,
                       Json::value_t type, const char* expected) const {
        const Json& value = object.at(key);
        if (value.type() != type) Fail(field, fmt::format("expected {}", expected));
        return value;
    }

    // The value is tested as a double before it is narrowed, so 1e39, which is a valid JSON number
    // but lies above FLT_MAX (about 3.4e38), is an error rather than an overflowing float. The
    // comparison is negated so that a NaN would fail it too.
    float Number(const Json& value, const std::string& field) const {
        if (!value.is_number() || !(std::fabs(value.get<double>()) <= FLT_MAX))
            Fail(field, "expected a number");
        return value.get<float>();
    }

    engine::Vector2 Point(const Json& value, const std::string& field) const {
        if (!value.is_array() || value.size() != 2) Fail(field, "expected [x, y]");
        return {Number(value[0], field + "[0]"), Number(value[1], field + "[1]")};
    }

    engine::SpriteRef Sprite(const Json& value, const std::string& field) const {
        if (!value.is_string()) Fail(field, "expected a sprite name");
        return engine::Sprites::Get(value.get<std::string>());
    }

    // Both fields are required. Several entries may name the same layer: nothing here refuses
    // that, and GetBarDefine then gives the earliest.
    BarDefine Define(const Json& entry, const std::string& field) const {
        if (!entry.is_object()) Fail(field, "expected an object");
        BarDefine define;
        if (!entry.contains("layer")) Fail(field + ".layer", "missing");
        const std::string layer = String(entry, "layer", field + ".layer");
        const auto parsed = ParseBarLayer(layer);
        if (!parsed) Fail(field + ".layer", fmt::format("\"{}\" is not Bar1..Bar10", layer));
        define.layer = *parsed;
        if (!entry.contains("color")) Fail(field + ".color", "missing");
        const std::string color = String(entry, "color", field + ".color");
        const auto rgba = HtmlColor::TryParse(color);
        if (!rgba) Fail(field + ".color", fmt::format("\"{}\" is not an HTML colour", color));
        define.color = *rgba;
        return define;
    }

    // Only `id` is required; every other field keeps the default of PieceConfig when its key is
    // absent. A key that is present must be valid, and the names of modes and collider types are
    // compared with their case, so "sliced" stops the load instead of falling back to Simple.
    PieceConfig Piece(const Json& entry, const std::string& field) const {
        if (!entry.is_object()) Fail(field, "expected an object");
        PieceConfig piece;
        if (!entry.contains("id")) Fail(field + ".id", "missing");
        piece.id = String(entry, "id", field + ".id");
        // A missing view is left to the table, which skips the entry with an error.
        if (entry.contains("view")) piece.view = Sprite(entry["view"], field + ".view");
        if (entry.contains("additionalViews")) {
            const std::string f = field + ".additionalViews";
            const Json& views =
                Member(entry, "additionalViews", f, Json::value_t::array, "a list of sprite names");
            for (size_t i = 0; i < views.size(); ++i)
                piece.additionalViews.push_back(Sprite(views[i], fmt::format("{}[{}]", f, i)));
        }
        if (entry.contains("drawMode")) {
            const std::string f = field + ".drawMode";
            const std::string mode = String(entry, "drawMode", f);
            if (mode == "Simple")
                piece.drawMode = engine::SpriteDrawMode::Simple;
            else if (mode == "Sliced")
                piece.drawMode = engine::SpriteDrawMode::Sliced;
            else if (mode == "Tiled")
                piece.drawMode = engine::SpriteDrawMode::Tiled;
            else
                Fail(f, fmt::format("\"{}\" is not Simple, Sliced or Tiled", mode));
        }
        if (entry.contains("colliderType")) {
            const std::string f = field + ".colliderType";
            const std::string type = String(entry, "colliderType", f);
            if (type == "Polygon")
                piece.colliderType = ColliderType::Polygon;
            else if (type == "Circle")
                piece.colliderType = ColliderType::Circle;
            else
                Fail(f, fmt::format("\"{}\" is not Polygon or Circle", type));
        }
        if (entry.contains("offset")) piece.offset = Point(entry["offset"], field + ".offset");
        if (entry.contains("colliderPaths")) {
            const std::string f = field + ".colliderPaths";
            const Json& paths =
                Member(entry, "colliderPaths", f, Json::value_t::array, "a list of paths");
            for (size_t p = 0; p < paths.size(); ++p) {
                const std::string pf = fmt::format("{}[{}]", f, p);
                if (!paths[p].is_array() || paths[p].size() < 3)
                    Fail(pf, "expected a list of at least three [x, y] points");
                // The reference stays good through the inner loop because colliderPaths grows only
                // once per outer turn, before its points are read.
                std::vector<engine::Vector2>& path = piece.colliderPaths.emplace_back();
                for (size_t i = 0; i < paths[p].size(); ++i)
                    path.push_back(Point(paths[p][i], fmt::format("{}[{}]", pf, i)));
            }
        }
        return piece;
    }

    std::shared_ptr<BarConfigAsset> Read(std::string_view text) const;
};

} // namespace

// The pointer leads into a std::map node, so later insertions leave it valid. An Add under the
// same id overwrites the entry it points to.
const PieceConfig* BarConfigAsset::GetPieceConfig(std::string_view id) {
    if (!built_) BuildTable();
    const auto it = dictPiece_.find(id);
    return it == dictPiece_.end() ? nullptr : &it->second;
}

// The table is built first so that the new entry replaces one from `pieces` with the same id. Were
// it inserted into an unbuilt table, a later build would meet the id as a duplicate and log an
// error.
const PieceConfig& BarConfigAsset::Add(std::string id, engine::SpriteRef sprite) {
    if (!built_) BuildTable();
    PieceConfig piece;
    piece.id = id;
    piece.view = std::move(sprite);
    return dictPiece_.insert_or_assign(std::move(id), std::move(piece)).first->second;
}

const BarDefine* BarConfigAsset::GetBarDefine(BarLayer layer) const {
    for (const BarDefine& define : barDefines)
        if (define.layer == layer) return &define;
    return nullptr;
}

// The range is checked before the cast, so a depth outside Bar1..Bar10 gives null. Null also comes
// back for a layer inside the range that no define covers.
const BarDefine* BarConfigAsset::GetBarDefine(int deep) const {
    if (deep < static_cast<int>(BarLayer::Bar1) || deep > static_cast<int>(BarLayer::Bar10))
        return nullptr;
    return GetBarDefine(static_cast<BarLayer>(deep));
}

// Entries are copied in list order and the first with an id wins: with two "a" entries, the second
// is logged and skipped. An entry without a view is dropped the same way, so its id is not found
// later.
void BarConfigAsset::BuildTable() {
    built_ = true;
    for (const PieceConfig& piece : pieces) {
        if (!piece.view || dictPiece_.contains(piece.id)) {
            engine::Debug::LogError("Cannot add item with id: " + piece.id);
            continue;
        }
        dictPiece_.emplace(piece.id, piece);
    }
}

engine::Result<std::shared_ptr<BarConfigAsset>>
BarConfigAsset::Load(std::string_view relativePath) {
    auto text = ConfigReader::ReadAsset(relativePath);
    if (!text) return text.problem();
    return FromJson(*text, relativePath);
}

engine::Result<std::shared_ptr<BarConfigAsset>>
BarConfigAsset::FromJson(std::string_view text, std::string_view fileName) {
    // The reader keeps only a view of `fileName`, which is enough because it does not outlive this
    // call.
    const Reader reader(fileName);
    return reader.Run<std::shared_ptr<BarConfigAsset>>([&] { return reader.Read(text); });
}

// The sections are read in a fixed order, so a document with faults in both reports the one in
// barDefines. The records own their values, since the JSON tree is gone when this returns.
std::shared_ptr<BarConfigAsset> Reader::Read(std::string_view text) const {
    const Json root = ParseObject(text);
    auto asset = std::make_shared<BarConfigAsset>();
    if (!root.contains("barDefines")) Fail("barDefines", "missing");
    const Json& defines =
        Member(root, "barDefines", "barDefines", Json::value_t::array, "a list of bar layers");
    for (size_t i = 0; i < defines.size(); ++i)
        asset->barDefines.push_back(Define(defines[i], fmt::format("barDefines[{}]", i)));
    if (!root.contains("pieces")) Fail("pieces", "missing");
    const Json& pieces = Member(root, "pieces", "pieces", Json::value_t::array, "a list of pieces");
    for (size_t i = 0; i < pieces.size(); ++i)
        asset->pieces.push_back(Piece(pieces[i], fmt::format("pieces[{}]", i)));
    return asset;
}
