#include "level/LevelXmlReader.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/PngImage.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/CollectableItem.h"
#include "gameplay/PieceTemplates.h"
#include "gameplay/Turbine.h"
#include "level/HtmlColor.h"
#include "meta/GameService.h"
#include "meta/pets/Cage.h"
#include "meta/pets/PetConfigAsset.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>

using namespace engine;

namespace {

constexpr float kUnitsPerWorld = 100;

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
        // tolower is undefined for negative values, which a plain char can hold for bytes outside
        // ASCII, hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// A shape id that names a file right in "_pieces/" and nothing outside it.
bool IsPlainFileName(std::string_view id) {
    if (id.empty() || id == "." || id.find("..") != std::string_view::npos) return false;
    // The explicit length of 4 keeps the NUL in the set; a view made from the bare literal would
    // end before it.
    if (id.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos) return false;
    return !std::filesystem::path(std::string(id)).is_absolute();
}

std::string Label(const std::string& cellId) {
    return cellId.empty() ? std::string("cell without id") : fmt::format("cell \"{}\"", cellId);
}

// The shape ids of the point pieces the builder makes.
bool IsPointPiece(std::string_view shape) {
    return shape == ShapeID::bolt || shape == ShapeID::bolt_lock || shape == ShapeID::hole ||
           shape == ShapeID::bonus_hole || shape == ShapeID::key || shape == ShapeID::time_item ||
           shape == ShapeID::turbine;
}

// The polygon of one bar view: the piece's outlines in units of the drawn box, or the box itself.
PolygonCollider2D::Paths BarPaths(const PieceConfig& piece, Vector2 min, Vector2 max) {
    if (piece.colliderPaths.empty()) return {{min, {max.x, min.y}, max, {min.x, max.y}}};
    const Vector2 centre = (min + max) * 0.5f;
    const Vector2 size = max - min;
    PolygonCollider2D::Paths paths;
    paths.reserve(piece.colliderPaths.size());
    for (const auto& normalised : piece.colliderPaths) {
        std::vector<Vector2>& path = paths.emplace_back();
        path.reserve(normalised.size());
        for (Vector2 p : normalised)
            path.push_back({centre.x + p.x * size.x, centre.y + p.y * size.y});
    }
    return paths;
}

// The last bar polygons made on this thread: a level's bars come in a few pieces and sizes, and
// bars drawn alike share one polygon. Keyed by the piece's outlines and the box bit for bit, so
// that a changed table or a -0 corner is never taken for another.
class BarPathCache {
public:
    std::shared_ptr<const PolygonCollider2D::Paths> Get(const PieceConfig& piece, Vector2 min,
                                                        Vector2 max) {
        for (const Entry& e : entries_)
            if (e.paths && SameBits(e.min, min) && SameBits(e.max, max) &&
                SameOutlines(e.outlines, piece.colliderPaths))
                return e.paths;
        Entry& e = entries_[next_];
        next_ = (next_ + 1) % kSize;
        e.outlines = piece.colliderPaths;
        e.min = min;
        e.max = max;
        e.paths = std::make_shared<const PolygonCollider2D::Paths>(BarPaths(piece, min, max));
        return e.paths;
    }

private:
    static constexpr size_t kSize = 16;
    struct Entry {
        std::vector<std::vector<Vector2>> outlines;
        Vector2 min, max;
        std::shared_ptr<const PolygonCollider2D::Paths> paths;
    };

    static bool SameBits(Vector2 a, Vector2 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    static bool SameOutlines(const std::vector<std::vector<Vector2>>& a,
                             const std::vector<std::vector<Vector2>>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].size() != b[i].size() ||
                (!a[i].empty() &&
                 std::memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(Vector2)) != 0))
                return false;
        return true;
    }

    Entry entries_[kSize];
    size_t next_ = 0;
};

// A copy of the bar's view drawing one extra sprite just under it.
SpriteRenderer& AddExtraView(SpriteRenderer& view, const SpriteRef& sprite, int index) {
    // The copy is a child of the view, so it follows the view's position, rotation and scale. It
    // gets a renderer but no collider, and the bar's shape for physics stays that of the main
    // view.
    SceneObject& source = view.gameObject();
    SceneObject& copy =
        source.engine().CreateObject(sprite ? sprite->name() : source.name(), &source.transform());
    copy.SetLayer(source.layer());
    copy.SetTag(source.tag());
    auto& renderer = copy.AddComponent<SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.color = view.color;
    renderer.flipX = view.flipX;
    renderer.flipY = view.flipY;
    renderer.drawMode = view.drawMode;
    renderer.size = view.size;
    renderer.maskInteraction = view.maskInteraction;
    renderer.sortingLayerID = view.sortingLayerID;
    // Each further view goes one step lower: under a bar at order 5 the first extra view draws at
    // 4 and the second at 3.
    renderer.sortingOrder = view.sortingOrder - (index + 1);
    return renderer;
}

} // namespace

// Reaches both the engine log and the OnLog listener. Places that call Debug::LogError directly
// leave the listener out.
void LevelXmlReader::LogError(const std::string& message) {
    Debug::LogError(message);
    if (OnLog) OnLog(message);
}

// Tells the OnProblem listener which cell is affected; it writes nothing to the log. A missing id
// or shape is passed on as an empty text.
void LevelXmlReader::Report(const MObject& object, const std::string& reason) {
    if (OnProblem) OnProblem({object.Id.value_or(""), object.Shape.value_or(""), reason});
}

void LevelXmlReader::Skip(const MObject& object, const std::string& reason) {
    LogError(reason);
    Report(object, reason);
}

Result<BuiltLevel> LevelXmlReader::Read(std::string_view content) {
    return Build(LoadDiagram(content));
}

Result<BuiltLevel> LevelXmlReader::ReadInPlace(std::string& content) {
    return Build(LoadDiagramInPlace(content));
}

Result<BuiltLevel> LevelXmlReader::Build(const Result<DiagramFile>& file) {
    if (!file) return file.problem();
    const std::vector<MObject>& objects = file->Diagram.GraphModel.Root.Objects;

    myWorldPosition = transform().position();
    BuiltLevel level;
    level.pieces.reserve(objects.size());

    for (const MObject& object : objects) {
        if (object.Deep < 1) continue;
        Result<Bar*> bar = BuildBar(object);
        if (!bar) return bar.problem();
        if (*bar) level.pieces.emplace_back(*bar);
    }

    // The second pass finds bars by overlap queries, which see bodies where their transforms
    // were last written (queries sync them too; this makes it one sync for the whole pass).
    Physics2D::SyncTransforms();

    for (const MObject& object : objects) {
        if (object.Deep >= 1) continue;
        const std::string_view shape = object.Shape ? std::string_view(*object.Shape) : "";
        if (shape == ShapeID::tutorial) {
            Result<XmlTutorialData> step =
                XmlTutorialData::Parse(object.TutorialData.value_or(""), object.Id.value_or(""));
            if (!step) return step.problem();
            if (!level.tutorial) level.tutorial.emplace();
            level.tutorial->push_back(std::move(*step));
            continue;
        }
        Result<LevelObjectRef> piece = BuildPoint(object, shape);
        if (!piece) return piece.problem();
        if (*piece) level.pieces.push_back(*piece);
    }
    return level;
}

Result<LevelObjectRef> LevelXmlReader::BuildPoint(const MObject& object, std::string_view shape) {
    if (!IsPointPiece(shape)) {
        Skip(object, "unsupported shape id: " + std::string(shape));
        return LevelObjectRef();
    }
    Result<Vector3> onBoard = object.BoardPosition();
    if (!onBoard) return onBoard.problem();
    const Vector3 at = GetPositionOnBoard(*onBoard);
    if (shape == ShapeID::bolt || shape == ShapeID::bolt_lock)
        return LevelObjectRef(BuildBolt(object, at, shape == ShapeID::bolt_lock));
    if (shape == ShapeID::hole || shape == ShapeID::bonus_hole) {
        SceneObject& copy =
            Instantiate(boardHoleTemplate, at, Quaternion::identity(), &transform());
        BoardHole* hole = copy.GetComponent<BoardHole>();
        if (shape == ShapeID::bonus_hole) {
            hole->Reward = true;
            hole->RefreshRewardView();
        }
        hole->SetXmlObjectId(object.Id.value_or(""));
        return LevelObjectRef(hole);
    }
    if (shape == ShapeID::key || shape == ShapeID::time_item) {
        const engine::Template& t = shape == ShapeID::key ? keyTemplate : timeItemTemplate;
        SceneObject& copy = Instantiate(t, at, Quaternion::identity(), &transform());
        CollectableItem* item = copy.GetComponent<CollectableItem>();
        item->SetXmlObjectId(object.Id.value_or(""));
        return LevelObjectRef(item);
    }
    return LevelObjectRef(BuildTurbine(object, at));
}

const PieceConfig* LevelXmlReader::FindPiece(const std::string& id) {
    if (const PieceConfig* piece = pieceConfig->GetPieceConfig(id)) return piece;
    if (!IsPlainFileName(id)) return nullptr;
    const std::string path = "_pieces/" + id + ".png";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::string why;
    auto image = PngImage::Load(path, &why);
    if (!image) {
        Debug::LogError("[LevelXmlReader] Cannot read {}: {}", path, why);
        return nullptr;
    }
    SpriteRef sprite = Sprites::FromPixels(id, image->width, image->height, std::move(image->rgba),
                                           kUnitsPerWorld, {0.5f, 0.5f});
    Debug::Log("Load custom shape success");
    return &pieceConfig->Add(id, std::move(sprite));
}

Result<Bar*> LevelXmlReader::BuildBar(const MObject& object) {
    const std::string id = object.Id.value_or("");
    if (!object.Shape || object.Shape->empty())
        return Problem{Label(id), fmt::format("a bar (deep {}) needs a shape id", object.Deep)};
    const BarDefine* define = pieceConfig->GetBarDefine(object.Deep);
    if (!define)
        return Problem{Label(id), fmt::format("deep {} has no bar layer (1 to 10)", object.Deep)};
    Result<Vector3> onBoard = object.BoardPosition();
    if (!onBoard) return onBoard.problem();

    const PieceConfig* piece = FindPiece(*object.Shape);
    if (!piece) {
        Skip(object, "Shape not supported yet: " + *object.Shape);
        return static_cast<Bar*>(nullptr);
    }

    Bar& bar = MakeBar(object, GetPositionOnBoard(*onBoard));
    SetBarLayer(bar, object.Deep);
    PaintBar(bar, object, *piece, *define);
    SizeBarView(bar, object, *piece);
    AddBarCollider(bar, object, *piece);
    AddBarExtraViews(bar, object, *piece);
    bar.SetIsCage(object.Pet && !object.Pet->empty());
    if (object.Pet && !object.Pet->empty()) AddCage(bar, object, *piece);
    bar.ActiveCollider();
    bar.SetXmlObjectId(id);
    return &bar;
}

// A bar from the template, made in its place on the board: its body and shapes are made where
// they stay.
Bar& LevelXmlReader::MakeBar(const MObject& object, Vector3 at) {
    const Geometry g = object.Cell && object.Cell->Geometry ? *object.Cell->Geometry : Geometry{};
    Debug::Log("{}: deep[{}] size[{},{}] position[{}, {}]", object.Shape.value_or(""), object.Deep,
               g.Width, g.Height, g.X, g.Y);
    SceneObject& copy = Instantiate(barTemplate, at, BarRotation(object), &transform());
    Bar& bar = *copy.GetComponent<Bar>();
    bar.barConfigAsset = pieceConfig;
    return bar;
}

// The cell's rotation about the view axis; a rotation that cannot be read is reported and the bar
// is unrotated.
Quaternion LevelXmlReader::BarRotation(const MObject& object) {
    std::string why;
    const float rotation = object.Rotation(&why);
    if (!why.empty()) Report(object, why + "; the bar is unrotated");
    // Euler(0, 0, +0) is the identity bit for bit; -0 (a written "rotation=0") goes the long way.
    return std::bit_cast<uint32_t>(rotation) == 0 ? Quaternion::identity()
                                                  : Quaternion::Euler(0, 0, rotation);
}

// The bar and its view on the physics layer of its depth, sorting at that depth.
void LevelXmlReader::SetBarLayer(Bar& bar, int deep) {
    const auto layer = static_cast<BarLayer>(deep);
    bar.barLayer = layer;
    // The layer table is fixed: each depth's layer is looked up once.
    static const std::array<int, 11> byDepth = [] {
        std::array<int, 11> table{};
        for (int d = 1; d <= 10; ++d)
            table[static_cast<size_t>(d)] =
                std::clamp(Layers::NameToLayer(BarLayerName(static_cast<BarLayer>(d))), 0, 31);
        return table;
    }();
    // BuildBar refuses a depth that has no bar define, so only 1 to 10 come here.
    BOLTWOOD_ASSERT(deep >= 1 && deep <= 10, "a bar depth outside 1 to 10");
    const int physicsLayer = byDepth[static_cast<size_t>(deep)];
    SceneObject& viewObject = bar.view->gameObject();
    bar.gameObject().SetLayer(physicsLayer);
    viewObject.SetLayer(physicsLayer);
    // The view sorts at the group's order too, so extra views can sit just under it.
    if (auto* group = bar.gameObject().GetComponent<SortingGroup>()) group->sortingOrder = deep;
    bar.view->sortingOrder = deep;
}

// The piece's sprite in the layer's colour, or the cell's own.
void LevelXmlReader::PaintBar(Bar& bar, const MObject& object, const PieceConfig& piece,
                              const BarDefine& define) {
    SpriteRenderer& view = *bar.view;
    bar.SetPieceConfigId(piece.id);
    view.sprite = piece.view;
    view.drawMode = piece.drawMode;
    view.color = define.color;
    if (!object.Color) return;
    if (auto custom = HtmlColor::TryParse(*object.Color)) {
        view.color = *custom;
        bar.useCustomColor = true;
    }
}

// The view drawn at the cell's size: scaled for a simple sprite, sized for a sliced one.
void LevelXmlReader::SizeBarView(Bar& bar, const MObject& object, const PieceConfig& piece) {
    SpriteRenderer& view = *bar.view;
    Transform& viewTransform = view.gameObject().transform();
    const Geometry& geometry = *object.Cell->Geometry;
    const Vector2 size{geometry.Width / kUnitsPerWorld, geometry.Height / kUnitsPerWorld};
    if (piece.drawMode == SpriteDrawMode::Simple) {
        const Vector2 bounds = piece.view ? piece.view->boundsSize() : Vector2{};
        // z stays 1: a zero scale would leave the view's matrix without an inverse.
        viewTransform.SetLocalScale(
            {bounds.x > 0 ? size.x / bounds.x : 1, bounds.y > 0 ? size.y / bounds.y : 1, 1});
    } else {
        viewTransform.SetLocalScale(Vector3::one());
        view.size = size;
    }
}

// The collider on the view, shaped to what it draws and set up before it goes live, so that its
// physics shapes are made once.
void LevelXmlReader::AddBarCollider(Bar& bar, const MObject& object, const PieceConfig& piece) {
    SpriteRenderer& view = *bar.view;
    Vector2 min, max;
    if (!view.LocalRect(min, max)) min = max = Vector2{};
    SceneObject& viewObject = view.gameObject();
    thread_local BarPathCache barPaths;
    switch (piece.colliderType) {
        case ColliderType::Circle: {
            const Vector2 centre = (min + max) * 0.5f;
            const Vector2 size = max - min;
            bar.cicleCollider = &viewObject.AddComponentWith<CircleCollider2D>([&](auto& circle) {
                circle.SetOffset(centre);
                circle.SetRadius(std::max(size.x, size.y) * 0.5f);
            });
            return;
        }
        case ColliderType::Polygon:
            bar.polygonCollider =
                &viewObject.AddComponent<PolygonCollider2D>(barPaths.Get(piece, min, max));
            return;
        default: {
            const std::string message = fmt::format("Collider not supported type: {}",
                                                    static_cast<int>(piece.colliderType));
            Debug::LogError(message);
            Report(object, message);
        }
    }
}

// The piece's extra views (a glass pane, a line), tinted with the cell's glass colour.
void LevelXmlReader::AddBarExtraViews(Bar& bar, const MObject& object, const PieceConfig& piece) {
    if (piece.additionalViews.empty()) return;
    SpriteRenderer& view = *bar.view;
    const auto glass =
        object.ColorGlass ? HtmlColor::TryParse(*object.ColorGlass) : std::optional<Color>();
    for (size_t i = 0; i < piece.additionalViews.size(); ++i) {
        SpriteRenderer& extra = AddExtraView(view, piece.additionalViews[i], static_cast<int>(i));
        if (glass) extra.color = *glass;
    }
    if (view.sprite && EndsWithIgnoreCase(view.sprite->name(), "Line")) {
        view.color = Color::white();
        bar.useCustomColor = true;
    }
}

void LevelXmlReader::AddCage(Bar& bar, const MObject& object, const PieceConfig& piece) {
    const PetConfigAsset* pets = PetCatalogue();
    if (!pets) return;
    Cage* cage = bar.GetComponent<Cage>();
    if (!cage) cage = &bar.gameObject().AddComponent<Cage>();
    const GroupPet* group = pets->GetPetConfig(*object.Pet);
    if (!group) {
        const std::string message = fmt::format(
            "[LevelXmlReader] {}: no pet \"{}\" in the pet catalogue; the cage is empty",
            Label(object.Id.value_or("")), *object.Pet);
        Debug::LogWarning(message);
        Report(object, message);
    }
    cage->Init(group, bar, piece.offset);
    // A cage shows its sprite at its own size.
    if (bar.view) bar.view->gameObject().transform().SetLocalScale(Vector3::one());
}

const std::vector<Bar*>& LevelXmlReader::BarsAt(Vector3 point) {
    // Bars and their colliders live on the bar layers only; bolts and holes need not be looked at.
    static const int barLayers = LayerMask::GetMask(
        {"Bar1", "Bar2", "Bar3", "Bar4", "Bar5", "Bar6", "Bar7", "Bar8", "Bar9", "Bar10"});
    Physics2D::OverlapCircleAll({point.x, point.y}, kOverlapRadius, barLayers, hits_);
    bars_.clear();
    for (Collider2D* collider : hits_) {
        Rigidbody2D* body = collider->attachedRigidbody();
        SceneObject& hit = body ? body->gameObject() : collider->gameObject();
        if (Bar* bar = hit.GetComponent<Bar>()) bars_.push_back(bar);
    }
    return bars_;
}

Bolt* LevelXmlReader::BuildBolt(const MObject& object, Vector3 at, bool locked) {
    SceneObject& copy = Instantiate(boltTemplate, at, Quaternion::identity(), &transform());
    Bolt& bolt = *copy.GetComponent<Bolt>();
    if (locked) bolt.Lock();
    const std::vector<Bar*>& bars = BarsAt(at);
    if (bars.empty())
        Debug::LogWarning("[LevelXmlReader] {}: bolt over no bar", Label(object.Id.value_or("")));
    for (Bar* bar : bars) {
        // Made under the bar at the bolt's place: where a copy under the reader moved there and
        // handed to the bar keeping its world placement would end up.
        SceneObject& mask = Instantiate(boardMaskTemplate, bolt.transform().position(),
                                        Quaternion::identity(), &bar->transform());
        if (SpriteRenderer* rim = PieceTemplates::RimOf(mask))
            rim->color = bar->view ? bar->view->color : Color::white();
        // A bar is pinned by a bolt or two, seldom more: one allocation.
        if (bar->holes.empty()) bar->holes.reserve(2);
        bar->holes.emplace_back(&mask);

        Instantiate(boardHoleTemplate, at, Quaternion::identity(), &transform());

        // Connected before it is enabled: the joint is made once, to the bar.
        copy.AddComponentWith<HingeJoint2D>(
            [&](HingeJoint2D& joint) { joint.SetConnectedBody(bar->physicBody.get()); });
        bar->AddConnectedObject(&bolt);
    }
    bolt.ActiveCollider();
    bolt.SetXmlObjectId(object.Id.value_or(""));
    return &bolt;
}

Turbine* LevelXmlReader::BuildTurbine(const MObject& object, Vector3 at) {
    const std::vector<Bar*>& bars = BarsAt(at);
    if (bars.empty()) {
        const std::string message = "Cannot find any bar";
        Debug::LogError(message);
        Report(object, message);
        return nullptr;
    }
    Bar* bar = bars.front();
    if (bars.size() > 1) {
        Debug::LogWarning("Multiple bar detected, chose the highest bar layer");
        for (Bar* other : bars)
            if (other->barLayer > bar->barLayer) bar = other;
    }
    SceneObject& copy = Instantiate(turbineTemplate, at, Quaternion::identity(), &bar->transform());
    Turbine& turbine = *copy.GetComponent<Turbine>();
    auto& joint = copy.AddComponentWith<HingeJoint2D>(
        [&](HingeJoint2D& j) { j.SetConnectedBody(bar->physicBody.get()); });
    turbine.Init(bar, &joint, object.Power);
    turbine.SetXmlObjectId(object.Id.value_or(""));
    bar->AddConnectedObject(&turbine);
    return &turbine;
}

namespace {

// The shipped piece table, read once and shared by every reader of the run.
std::shared_ptr<BarConfigAsset> SharedPieceConfig() {
    static const std::shared_ptr<BarConfigAsset> shared = [] {
        auto loaded = BarConfigAsset::Load();
        if (loaded) return *loaded;
        Debug::LogError(loaded.problem().Text());
        return std::make_shared<BarConfigAsset>();
    }();
    return shared;
}

// The shipped pet catalogue, read once, for builds without the game service (the level tool).
std::shared_ptr<const PetConfigAsset> SharedPetConfig() {
    static const std::shared_ptr<const PetConfigAsset> shared = [] {
        auto loaded = PetConfigAsset::Load();
        if (loaded) return std::shared_ptr<const PetConfigAsset>(*loaded);
        Debug::LogError(loaded.problem().Text());
        return std::shared_ptr<const PetConfigAsset>();
    }();
    return shared;
}

} // namespace

const PetConfigAsset* LevelXmlReader::PetCatalogue() const {
    if (petConfigAsset) return petConfigAsset.get();
    if (GameService* service = GameService::InstanceOrNull()) return service->petConfigAsset();
    return SharedPetConfig().get();
}

Template LevelXmlReader::Template() {
    return {"LevelXmlReader", [](SceneObject& root) {
                // Read copies its pieces from these templates and looks shapes up in the table, so
                // a reader added to an object by other means needs the same fields filled in
                // first.
                auto& reader = root.AddComponent<LevelXmlReader>();
                reader.pieceConfig = SharedPieceConfig();
                reader.barTemplate = PieceTemplates::Bar();
                reader.boltTemplate = PieceTemplates::Bolt();
                reader.boardHoleTemplate = PieceTemplates::BoardHole();
                reader.boardMaskTemplate = PieceTemplates::BoardMask();
                reader.keyTemplate = PieceTemplates::Key();
                reader.turbineTemplate = PieceTemplates::Turbine();
                reader.timeItemTemplate = PieceTemplates::TimeItem();
            }};
}
