// Loading a stage as the game does (decipher, parse, build the pieces, first physics sync) against
// the floor in the same run: bare OpenSSL, pugixml and Box2D doing the same work, with the same
// shapes and joints. Also the play controller's whole load and one headless play frame of that
// stage in the game scene. The stage is the largest shipped one (assets/levels/*.drawio), else
// the shared 50-plank fixture. Generated stages show how the cost grows: 10 to 1,000 planks
// against the floor, and the builder alone over 1,000 to 40,000 bolts.

#include "engine/backend/null/Headless.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/Encryption.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/PieceTemplates.h"
#include "level/BarConfigAsset.h"
#include "level/DiagramFile.h"
#include "level/LevelConfigAsset.h"
#include "level/LevelXmlReader.h"
#include "scenes/PlankScene.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <openssl/evp.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace engine;
using RArereruza::Utils::Encryption;

namespace {

namespace fs = std::filesystem;

struct Stage {
    std::string name;
    std::string document;
    std::string enciphered;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const Stage& TheStage() {
    static const Stage stage = [] {
        fs::path chosen;
        std::error_code ec;
        const fs::path levels = fs::path(Assets::Root()) / "levels";
        if (fs::is_directory(levels, ec))
            for (const fs::directory_entry& entry : fs::directory_iterator(levels))
                if (entry.path().extension() == ".drawio" &&
                    (chosen.empty() || entry.file_size() > fs::file_size(chosen)))
                    chosen = entry.path();
        if (chosen.empty())
            chosen = fs::path(Assets::Root()) / "../tests/support/levels/fifty_planks.drawio";
        Stage s;
        s.name = chosen.filename().string();
        s.document = ReadAll(chosen);
        if (s.document.empty()) throw std::runtime_error("no stage to load at " + chosen.string());
        // What the build ships for it.
        s.enciphered = Encryption::Encrypt(s.document, LevelConfigAsset::ENCRYPT_KEY());
        return s;
    }();
    return stage;
}

constexpr float kFixedStep = 0.02f;

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The game's own path, as the play controller loads a text stage: a fresh builder from the
// game's template, the stage deciphered with the level password, built, and the physics world
// synced. Between loads the builder goes with its pieces, as the controller's clean-up does.
struct OurLoad {
    Headless headless;
    Engine& e = headless.engine();
    Ref<SceneObject> root;
    // The deciphered text, its memory kept between loads as the play controller keeps it.
    std::string plain;

    // What a run reads once, before its first stage: the shipped piece table (with the builder)
    // and the pieces' sprites (with a bolt), read here as the floor reads its table before its
    // loads, so that every load counted is one the game makes after its first.
    OurLoad() {
        e.DestroyImmediate(e.Instantiate(LevelXmlReader::Template()));
        e.DestroyImmediate(e.Instantiate(PieceTemplates::Bolt()));
    }

    size_t Load(const std::string& enciphered) {
        SceneObject& builder = e.Instantiate(LevelXmlReader::Template());
        root = &builder;
        LevelXmlReader& reader = *builder.GetComponent<LevelXmlReader>();
        const Status deciphered =
            Encryption::Decipher(enciphered, LevelConfigAsset::ENCRYPT_KEY(), plain);
        if (!deciphered) throw std::runtime_error(deciphered.problem().Text());
        Result<BuiltLevel> built = reader.ReadInPlace(plain);
        if (!built) throw std::runtime_error(built.problem().Text());
        const size_t pieces = built->pieces.size();
        e.physics().SyncTransforms();
        return pieces;
    }
    // The frame after the load steps the world with the stage in it; the clean-up goes before
    // the next one. (Box2D clears its buffer of moved shapes only when it steps: a world that
    // never steps pays more for every shape it destroys.)
    // No frame runs here to deliver the steps' physics callbacks: they are dropped with the stage.
    void Unload() {
        e.physics().Step(kFixedStep);
        if (SceneObject* builder = root.get()) e.DestroyImmediate(*builder);
        e.physics().Step(kFixedStep);
        e.physics().DropCallbacks();
    }
    int bodies() const { return e.physics().bodyCount(); }
    int joints() const { return e.physics().jointCount(); }
    // Physics shapes, as the floor counts its fixtures (a collider may make several).
    int shapes() const {
        int count = 0;
        for (const Collider2D* c : e.FindObjectsOfType<Collider2D>())
            count += c->shapeCount();
        return count;
    }
    int objects() const { return static_cast<int>(e.objectCount()); }
    // What the play controller does next: the builder's object becomes the level, which lays its
    // pieces out, separates the bar layers and switches the colliders on, and is shown.
    void Play() {
        SceneObject* builder = root.get();
        if (!builder) return;
        Level& level = builder->AddComponent<Level>();
        level.Init();
        level.Show();
    }
};

float Attribute(const pugi::xml_node& node, const char* name) {
    const char* text = node.attribute(name).value();
    float value = 0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

// The same work with the libraries alone: one EVP_DecodeBlock, one AES-128-CBC decrypt, a
// pugixml parse, and the Box2D bodies, fixtures and joints the builder makes — a dynamic body of
// mass 1 per bar with its piece's convex paths, a static body with its touch and shaft circles
// per bolt, a revolute joint and a hole circle per bar under a bolt, a circle per free hole, key
// box or time-item circle on the ground body, and a hinged dynamic body per turbine. Buffers live
// across loads, as ours do.
struct FloorLoad {
    // Radii and sizes as the piece templates have them after their scale.
    static constexpr float kOverlapRadius = LevelXmlReader::kOverlapRadius;
    static constexpr float kBoltTouchRadius = 0.385f;
    static constexpr float kBoltShaftRadius = 0.154f;
    static constexpr float kHoleTouchRadius = 0.385f;
    static constexpr float kKeyWidth = 0.77f, kKeyHeight = 0.42f;
    static constexpr float kTimeItemRadius = 0.315f;
    static constexpr float kTurbineTouchRadius = 0.4f;

    struct Piece {
        bool circle = false;
        std::vector<std::vector<b2Vec2>> paths; // in units of the drawn size
    };

    std::map<std::string, Piece, std::less<>> pieces;
    b2World world{b2Vec2(0, -9.81f)};
    b2Body* ground = nullptr;
    std::vector<unsigned char> decoded, plain;
    pugi::xml_document doc;
    EVP_CIPHER_CTX* cipher = EVP_CIPHER_CTX_new();
    unsigned char key[16] = {};
    std::vector<b2Body*> bars;

    explicit FloorLoad(const BarConfigAsset& table) {
        for (const PieceConfig& config : table.pieces) {
            Piece& piece = pieces[config.id];
            piece.circle = config.colliderType == ColliderType::Circle;
            for (const auto& path : config.colliderPaths) {
                auto& out = piece.paths.emplace_back();
                for (Vector2 p : path)
                    out.push_back({p.x, p.y});
            }
            if (piece.paths.empty())
                piece.paths.push_back({{-.5f, -.5f}, {.5f, -.5f}, {.5f, .5f}, {-.5f, .5f}});
        }
        const std::string password = LevelConfigAsset::ENCRYPT_KEY();
        std::memcpy(key, password.data(), std::min<size_t>(16, password.size()));
        b2BodyDef def;
        ground = world.CreateBody(&def);
    }
    ~FloorLoad() { EVP_CIPHER_CTX_free(cipher); }

    void Decipher(const std::string& text) {
        decoded.resize(text.size() / 4 * 3);
        int n = EVP_DecodeBlock(decoded.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
        if (n < 0) throw std::runtime_error("bad Base64");
        n -= text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
        plain.resize(static_cast<size_t>(n) + 16);
        int written = 0, last = 0;
        EVP_DecryptInit_ex(cipher, EVP_aes_128_cbc(), nullptr, key, key);
        EVP_DecryptUpdate(cipher, plain.data(), &written, decoded.data(), n);
        if (EVP_DecryptFinal_ex(cipher, plain.data() + written, &last) != 1)
            throw std::runtime_error("bad padding");
        plain.resize(static_cast<size_t>(written + last));
    }

    void Parse() {
        if (!doc.load_buffer(plain.data(), plain.size(), pugi::parse_default, pugi::encoding_utf8))
            throw std::runtime_error("not XML");
    }

    static b2Vec2 BoardPosition(const pugi::xml_node& geometry) {
        const float x = Attribute(geometry, "x"), y = Attribute(geometry, "y");
        const float w = Attribute(geometry, "width"), h = Attribute(geometry, "height");
        return {(x + w * 0.5f) / 100 - 4.64f, 6.305f - (y + h * 0.5f) / 100};
    }

    static float Rotation(const pugi::xml_node& cell) {
        const std::string_view style = cell.attribute("style").value();
        const size_t at = style.find("rotation=");
        if (at == std::string_view::npos) return 0;
        const size_t end = style.find(';', at);
        float degrees = 0;
        std::from_chars(style.data() + at + 9, style.data() + end, degrees);
        return -degrees;
    }

    void AddBar(const pugi::xml_node& object, const pugi::xml_node& cell) {
        const pugi::xml_node geometry = cell.child("mxGeometry");
        auto found = pieces.find(std::string_view(object.attribute("shape").value()));
        if (found == pieces.end()) return;
        const Piece& piece = found->second;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = BoardPosition(geometry);
        def.angle = Rotation(cell) * kDeg2Rad;
        def.angularDamping = 0.05f;
        // The bar's layer, for the turbine's choice of bar.
        def.userData.pointer = static_cast<uintptr_t>(object.attribute("deep").as_int());
        b2Body* body = world.CreateBody(&def);
        const float w = Attribute(geometry, "width") / 100, h = Attribute(geometry, "height") / 100;
        b2FixtureDef fd;
        fd.density = 1;
        fd.filter.categoryBits =
            static_cast<uint16_t>(1u << (object.attribute("deep").as_int() % 16));
        if (piece.circle) {
            b2CircleShape circle;
            circle.m_radius = std::max(w, h) / 2;
            fd.shape = &circle;
            body->CreateFixture(&fd);
        } else {
            for (const auto& path : piece.paths) {
                b2Vec2 points[b2_maxPolygonVertices];
                const int count =
                    std::min<int>(static_cast<int>(path.size()), b2_maxPolygonVertices);
                for (int i = 0; i < count; ++i)
                    points[i] = {path[i].x * w, path[i].y * h};
                b2PolygonShape polygon;
                polygon.Set(points, count);
                fd.shape = &polygon;
                body->CreateFixture(&fd);
            }
        }
        // A mass of 1 with the shapes' inertia scaled to it.
        b2MassData mass;
        body->GetMassData(&mass);
        const float scale = mass.mass > 0 ? 1 / mass.mass : 1;
        mass.I = (mass.I - mass.mass * b2Dot(mass.center, mass.center)) * scale +
                 b2Dot(mass.center, mass.center);
        mass.mass = 1;
        body->SetMassData(&mass);
        bars.push_back(body);
    }

    void AddGroundCircle(b2Vec2 at, float radius) {
        b2CircleShape circle;
        circle.m_p = at;
        circle.m_radius = radius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.isSensor = true;
        ground->CreateFixture(&fd);
    }

    void AddGroundBox(b2Vec2 at, b2Vec2 size) {
        b2PolygonShape box;
        box.SetAsBox(size.x / 2, size.y / 2, at, 0);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.isSensor = true;
        ground->CreateFixture(&fd);
    }

    // The bars whose shapes overlap the builder's circle at `at`, each once.
    std::vector<b2Body*> BarsAt(b2Vec2 at) {
        struct Query : b2QueryCallback {
            b2CircleShape circle;
            b2Transform where;
            std::vector<b2Body*> found;
            bool ReportFixture(b2Fixture* fixture) override {
                b2Body* body = fixture->GetBody();
                if (body->GetType() != b2_dynamicBody || fixture->IsSensor()) return true;
                if (std::find(found.begin(), found.end(), body) != found.end()) return true;
                for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
                    if (b2TestOverlap(&circle, 0, fixture->GetShape(), child, where,
                                      body->GetTransform())) {
                        found.push_back(body);
                        break;
                    }
                return true;
            }
        } query;
        query.circle.m_radius = kOverlapRadius;
        query.where.Set(at, 0);
        b2AABB box;
        box.lowerBound = at - b2Vec2(kOverlapRadius, kOverlapRadius);
        box.upperBound = at + b2Vec2(kOverlapRadius, kOverlapRadius);
        world.QueryAABB(&query, box);
        return query.found;
    }

    void AddBolt(b2Vec2 at) {
        b2BodyDef def;
        def.position = at;
        b2Body* bolt = world.CreateBody(&def);
        for (float radius : {kBoltTouchRadius, kBoltShaftRadius}) {
            b2CircleShape circle;
            circle.m_radius = radius;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.isSensor = true;
            bolt->CreateFixture(&fd);
        }
        for (b2Body* bar : BarsAt(at)) {
            AddGroundCircle(at, kHoleTouchRadius);
            b2RevoluteJointDef joint;
            joint.Initialize(bolt, bar, at);
            world.CreateJoint(&joint);
        }
    }

    // A dynamic body with its touch circle hinged to the highest bar under it.
    bool AddTurbine(b2Vec2 at) {
        const std::vector<b2Body*> under = BarsAt(at);
        if (under.empty()) return false;
        b2Body* bar = under.front();
        for (b2Body* other : under)
            if (other->GetUserData().pointer > bar->GetUserData().pointer) bar = other;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = at;
        b2Body* turbine = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kTurbineTouchRadius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.isSensor = true;
        turbine->CreateFixture(&fd);
        b2MassData mass{1, b2Vec2_zero, 0.5f * kTurbineTouchRadius * kTurbineTouchRadius};
        turbine->SetMassData(&mass);
        b2RevoluteJointDef joint;
        joint.Initialize(turbine, bar, at);
        world.CreateJoint(&joint);
        return true;
    }

    size_t Load(const std::string& enciphered) {
        Decipher(enciphered);
        Parse();
        const pugi::xml_node root =
            doc.child("mxfile").child("diagram").child("mxGraphModel").child("root");
        size_t made = 0;
        for (pugi::xml_node object = root.child("object"); object;
             object = object.next_sibling("object"))
            if (object.attribute("deep").as_int() >= 1) {
                AddBar(object, object.child("mxCell"));
                ++made;
            }
        for (pugi::xml_node object = root.child("object"); object;
             object = object.next_sibling("object")) {
            if (object.attribute("deep").as_int() >= 1) continue;
            const std::string_view shape = object.attribute("shape").value();
            const b2Vec2 at = BoardPosition(object.child("mxCell").child("mxGeometry"));
            if (shape == "bolt" || shape == "bolt-lock") {
                AddBolt(at);
            } else if (shape == "hole" || shape == "bonus-hole") {
                AddGroundCircle(at, kHoleTouchRadius);
            } else if (shape == "key") {
                AddGroundBox(at, {kKeyWidth, kKeyHeight});
            } else if (shape == "time_item") {
                AddGroundCircle(at, kTimeItemRadius);
            } else if (shape != "turbine" || !AddTurbine(at)) {
                continue;
            }
            ++made;
        }
        return made;
    }

    void Unload() {
        world.Step(kFixedStep, 8, 3);
        for (b2Body* body = world.GetBodyList(); body;) {
            b2Body* next = body->GetNext();
            if (body != ground) world.DestroyBody(body);
            body = next;
        }
        while (b2Fixture* fixture = ground->GetFixtureList())
            ground->DestroyFixture(fixture);
        bars.clear();
        world.Step(kFixedStep, 8, 3);
    }
    int bodies() const { return world.GetBodyCount(); }
    int joints() const { return world.GetJointCount(); }
    int shapes() const {
        int count = 0;
        for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
            for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                ++count;
        return count;
    }
};

template <class Load>
double TimeLoad(Load& load, const Stage& stage, size_t& pieces) {
    const auto start = std::chrono::steady_clock::now();
    pieces = load.Load(stage.enciphered);
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    load.Unload();
    return seconds;
}

// Both loads in every iteration, taking turns at going first; the iteration time is ours, the
// floor's and the ratio are counters. Both make the same joints and shapes; the floor hangs the
// static shapes on one ground body where the engine gives each its own, hence the body counts.
void LoadOursAgainstFloor(benchmark::State& state, const Stage& stage) {
    auto ours = std::make_unique<OurLoad>();
    auto floor = std::make_unique<FloorLoad>(*BarConfigAsset::Load().value());
    size_t ourPieces = 0, floorPieces = 0;
    ours->Load(stage.enciphered);
    floor->Load(stage.enciphered);
    const int ourBodies = ours->bodies(), ourJoints = ours->joints(), ourShapes = ours->shapes();
    const int ourObjects = ours->objects();
    const int floorBodies = floor->bodies(), floorShapes = floor->shapes();
    const bool same = ourJoints == floor->joints() && ourShapes == floorShapes;
    ours->Unload();
    floor->Unload();
    if (!same) {
        state.SkipWithError("the floor no longer makes the joints and shapes the game makes");
        return;
    }
    double oursTime = 0, floorTime = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        double mine = 0;
        if (oursFirst) mine = TimeLoad(*ours, stage, ourPieces);
        floorTime += TimeLoad(*floor, stage, floorPieces);
        if (!oursFirst) mine = TimeLoad(*ours, stage, ourPieces);
        oursFirst = !oursFirst;
        oursTime += mine;
        state.SetIterationTime(mine);
    }
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["ours_us"] = oursTime / n * 1e6;
    state.counters["floor_us"] = floorTime / n * 1e6;
    state.counters["ratio"] = floorTime > 0 ? oursTime / floorTime : 0;
    state.counters["pieces"] = static_cast<double>(ourPieces);
    state.counters["bodies"] = ourBodies;
    state.counters["floor_bodies"] = floorBodies;
    state.counters["joints"] = ourJoints;
    state.counters["shapes"] = ourShapes;
    state.counters["objects"] = ourObjects;
    state.SetLabel(stage.name + ", " + std::to_string(stage.document.size() / 1024) + " KB");
}

void BM_LoadOursAgainstFloor(benchmark::State& state) {
    Log::SetStderr(false);
    LoadOursAgainstFloor(state, TheStage());
    Log::SetStderr(true);
}
BENCHMARK(BM_LoadOursAgainstFloor)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A generated stage of `planks` planks in rows, each on one of the ten layers in turn, pinned by
// a bolt near each end, with a free hole beside each plank: the cost per plank should not grow
// with their number.
Stage GeneratedStage(int planks) {
    std::vector<scenes::LevelCell> cells;
    cells.reserve(static_cast<size_t>(planks) * 4);
    constexpr int kColumns = 4;
    constexpr float kLength = 2, kPitchX = 2.4f, kPitchY = 1.2f;
    for (int i = 0; i < planks; ++i) {
        const float x = (i % kColumns - 1.5f) * kPitchX, y = 6 - (i / kColumns) * kPitchY;
        const std::string n = std::to_string(i + 1);
        cells.push_back(scenes::BarCell("p" + n, {x, y}, kLength, i % 10 + 1));
    }
    for (int i = 0; i < planks; ++i) {
        const float x = (i % kColumns - 1.5f) * kPitchX, y = 6 - (i / kColumns) * kPitchY;
        const std::string n = std::to_string(i + 1);
        const float end = kLength / 2 - 0.35f;
        cells.push_back(scenes::BoltCell("b" + n + "a", {x - end, y}));
        cells.push_back(scenes::BoltCell("b" + n + "b", {x + end, y}));
        cells.push_back(scenes::HoleCell("h" + n, {x, y - kPitchY / 2}));
    }
    Stage stage;
    stage.name = std::to_string(planks) + " planks";
    stage.document = scenes::LevelDocument(cells);
    stage.enciphered = Encryption::Encrypt(stage.document, LevelConfigAsset::ENCRYPT_KEY());
    return stage;
}

// The same comparison over generated stages of 10 to 1,000 planks; us_per_plank is ours.
void BM_LoadPlanks(benchmark::State& state) {
    Log::SetStderr(false);
    const int planks = static_cast<int>(state.range(0));
    const Stage stage = GeneratedStage(planks);
    LoadOursAgainstFloor(state, stage);
    state.counters["us_per_plank"] = state.counters["ours_us"] / planks;
    state.counters["floor_us_per_plank"] = state.counters["floor_us"] / planks;
    Log::SetStderr(true);
}
BENCHMARK(BM_LoadPlanks)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The builder alone over a generated stage of `bolts` bolts in a grid with no plank under them, as
// the level tool's validate builds it and then throws the engine away (both timed): the cost per
// bolt should not grow with their number.
void BM_BuildBolts(benchmark::State& state) {
    Log::SetStderr(false);
    const int bolts = static_cast<int>(state.range(0));
    std::vector<scenes::LevelCell> cells;
    cells.reserve(static_cast<size_t>(bolts));
    constexpr int kColumns = 200;
    for (int i = 0; i < bolts; ++i)
        cells.push_back(
            scenes::BoltCell("b" + std::to_string(i + 1),
                             {static_cast<float>(i % kColumns), static_cast<float>(i / kColumns)}));
    const std::string document = scenes::LevelDocument(cells);
    double seconds = 0;
    for (auto _ : state) {
        auto headless = std::make_unique<Headless>();
        Engine& e = headless->engine();
        const auto start = std::chrono::steady_clock::now();
        SceneObject& builder = e.Instantiate(LevelXmlReader::Template());
        Result<BuiltLevel> built = builder.GetComponent<LevelXmlReader>()->Read(document);
        e.physics().SyncTransforms();
        headless.reset();
        const double took = Seconds(std::chrono::steady_clock::now() - start);
        seconds += took;
        state.SetIterationTime(took);
        if (!built) state.SkipWithError(built.problem().Text().c_str());
    }
    const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["us_per_bolt"] = seconds / n / bolts * 1e6;
    Log::SetStderr(true);
}
BENCHMARK(BM_BuildBolts)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(40000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A fixed number of loads of the shipped stage, ours and the floor's on their own, for counting
// instructions: `valgrind --tool=callgrind --toggle-collect='*OurLoad::Load*'` (or FloorLoad) with
// `--benchmark_filter=BM_CountLoads` collects kCountedLoads + 1 loads of each, all of them after
// both sides have read their piece tables.
constexpr int kCountedLoads = 20;
void BM_CountLoads(benchmark::State& state) {
    Log::SetStderr(false);
    const Stage& stage = TheStage();
    auto ours = std::make_unique<OurLoad>();
    auto floor = std::make_unique<FloorLoad>(*BarConfigAsset::Load().value());
    size_t pieces = 0;
    TimeLoad(*ours, stage, pieces);
    TimeLoad(*floor, stage, pieces);
    for (auto _ : state) {
        TimeLoad(*ours, stage, pieces);
        TimeLoad(*floor, stage, pieces);
    }
    ours.reset();
    Log::SetStderr(true);
}
BENCHMARK(BM_CountLoads)->Iterations(kCountedLoads)->Unit(benchmark::kMicrosecond);

// The steps of each load on their own, to see where the difference lies.
void BM_DecipherOurs(benchmark::State& state) {
    Log::SetStderr(false);
    const Stage& stage = TheStage();
    std::string plain;
    for (auto _ : state) {
        if (!Encryption::Decipher(stage.enciphered, LevelConfigAsset::ENCRYPT_KEY(), plain))
            state.SkipWithError("the stage does not decipher");
        benchmark::DoNotOptimize(plain.data());
    }
    Log::SetStderr(true);
}
BENCHMARK(BM_DecipherOurs)->Unit(benchmark::kMicrosecond);

void BM_ParseOurs(benchmark::State& state) {
    Log::SetStderr(false);
    const Stage& stage = TheStage();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadDiagram(stage.document));
    Log::SetStderr(true);
}
BENCHMARK(BM_ParseOurs)->Unit(benchmark::kMicrosecond);

void BM_DecipherFloor(benchmark::State& state) {
    const Stage& stage = TheStage();
    FloorLoad floor(BarConfigAsset{});
    for (auto _ : state) {
        floor.Decipher(stage.enciphered);
        benchmark::DoNotOptimize(floor.plain.data());
    }
}
BENCHMARK(BM_DecipherFloor)->Unit(benchmark::kMicrosecond);

void BM_ParseFloor(benchmark::State& state) {
    const Stage& stage = TheStage();
    FloorLoad floor(BarConfigAsset{});
    floor.Decipher(stage.enciphered);
    for (auto _ : state) {
        floor.Parse();
        benchmark::DoNotOptimize(floor.doc.first_child());
    }
}
BENCHMARK(BM_ParseFloor)->Unit(benchmark::kMicrosecond);

// The play controller's whole load of the stage in the game scene (catalogue entry, decipher,
// build, the level's set-up, the HUD), after its clean-up of the previous one: what a reload in
// place costs.
void BM_LoadCurrentLevel(benchmark::State& state) {
    Log::SetStderr(false);
    const Stage& stage = TheStage();
    scenes::GameFixtureOptions options;
    options.stages = {stage.document, stage.document};
    auto game = std::make_unique<scenes::GameFixture>(options);
    if (!game->RunUntilPlaying()) {
        state.SkipWithError("the stage does not play in the game scene");
        return;
    }
    GameManager& controller = game->game();
    for (auto _ : state) {
        controller.CleanUp();
        game->Frames(1);
        const auto start = std::chrono::steady_clock::now();
        controller.LoadCurrentLevel();
        game->engine().physics().SyncTransforms();
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
        game->Frames(1);
    }
    state.SetLabel(stage.name);
    game.reset();
    Log::SetStderr(true);
}
BENCHMARK(BM_LoadCurrentLevel)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One headless frame of play in the game scene with the stage on the board, a second after it
// showed: the play controller's checks, every piece and the HUD, the fixed physics steps and the
// pose write-back. The stage's time is long enough never to run out here.
void BM_PlayFrame(benchmark::State& state) {
    Log::SetStderr(false);
    const Stage& stage = TheStage();
    scenes::GameFixtureOptions options;
    options.stages = {stage.document, stage.document};
    options.values = SceneValues{};
    options.values->targetTime = 1e7f;
    auto game = std::make_unique<scenes::GameFixture>(options);
    if (!game->RunUntilPlaying()) {
        state.SkipWithError("the stage does not play in the game scene");
        return;
    }
    game->RunFor(1);
    for (auto _ : state)
        game->headless().Frame();
    state.SetLabel(stage.name);
    game.reset();
    Log::SetStderr(true);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

// The first frame after a load, when every new piece runs its Start and the world finds the
// stage's contacts.
void BM_FirstFrameAfterLoad(benchmark::State& state) {
    Log::SetStderr(false);
    const Stage& stage = TheStage();
    auto load = std::make_unique<OurLoad>();
    scenes::AddCameraAndWalls(load->e);
    load->headless.Frames(2);
    for (auto _ : state) {
        load->Load(stage.enciphered);
        load->Play();
        const auto start = std::chrono::steady_clock::now();
        load->headless.Frame();
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
        if (SceneObject* builder = load->root.get()) load->e.DestroyImmediate(*builder);
        load->headless.Frame();
    }
    state.SetLabel(stage.name);
    load.reset();
    Log::SetStderr(true);
}
BENCHMARK(BM_FirstFrameAfterLoad)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
