#pragma once
// Turns a deciphered level document into live pieces under the reader's own object: bars first,
// then bolts (hinged to the bars under them, with a hole mask cut into each), holes, keys, time
// items, turbines and the tutorial steps.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "gameplay/ILevelObject.h"
#include "level/BarConfigAsset.h"
#include "level/DiagramFile.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Bar;
class Bolt;
class PetConfigAsset;
class Turbine;

// One problem met while building, for the level tool and the log.
struct LevelProblem {
    std::string cellId;
    std::string shapeId;
    std::string reason;
};

// What one document built into.
struct BuiltLevel {
    std::vector<LevelObjectRef> pieces;
    // The tutorial steps in document order; none when the document has no tutorial cell.
    std::optional<std::vector<XmlTutorialData>> tutorial;
};

class LevelXmlReader : public engine::Component {
public:
    static constexpr float kOverlapRadius = 0.14f;

    // Receives every error that LogError reports.
    std::function<void(const std::string&)> OnLog;
    // Receives the same errors with the cell and shape they concern.
    std::function<void(const LevelProblem&)> OnProblem;
    std::shared_ptr<BarConfigAsset> pieceConfig;
    // Where a cage bar finds its pet; the game service's catalogue when none, else the shipped
    // one.
    std::shared_ptr<const PetConfigAsset> petConfigAsset;
    engine::Template barTemplate, boltTemplate, boardHoleTemplate, boardMaskTemplate, keyTemplate,
        turbineTemplate, timeItemTemplate;
    engine::Vector3 myWorldPosition;

    // Builds one level, or gives the problem of a document that cannot be read or built, naming
    // the cell (pieces made before the failing cell stay under the reader). Cells it can skip are
    // logged and reported and the rest is built.
    engine::Result<BuiltLevel> Read(std::string_view content);
    // Read without copying the text: `content` is parsed in place and used up.
    engine::Result<BuiltLevel> ReadInPlace(std::string& content);
    void LogError(const std::string& message);
    engine::Vector3 GetPositionOnBoard(engine::Vector3 p) const { return p + myWorldPosition; }

    // The game's reader: every piece template and the shipped piece table.
    static engine::Template Template();

private:
    engine::Result<BuiltLevel> Build(const engine::Result<DiagramFile>& file);
    void Report(const MObject& object, const std::string& reason);
    // Logs the error and reports it against the cell.
    void Skip(const MObject& object, const std::string& reason);
    // The table's entry, else a custom shape read from "_pieces/<id>.png"; none when neither.
    const PieceConfig* FindPiece(const std::string& id);
    // A bar cell as a bar in its place, or none when its piece is unknown (reported); a problem
    // for a cell that no bar can be made of.
    engine::Result<Bar*> BuildBar(const MObject& object);
    // The steps of a bar, in order.
    Bar& MakeBar(const MObject& object, engine::Vector3 at);
    engine::Quaternion BarRotation(const MObject& object);
    void SetBarLayer(Bar& bar, int deep);
    void PaintBar(Bar& bar, const MObject& object, const PieceConfig& piece,
                  const BarDefine& define);
    void SizeBarView(Bar& bar, const MObject& object, const PieceConfig& piece);
    void AddBarCollider(Bar& bar, const MObject& object, const PieceConfig& piece);
    void AddBarExtraViews(Bar& bar, const MObject& object, const PieceConfig& piece);
    // The pet of a cage cell in its cage; a pet the catalogue lacks leaves the cage empty.
    void AddCage(Bar& bar, const MObject& object, const PieceConfig& piece);
    const PetConfigAsset* PetCatalogue() const;
    // A point cell (bolt, hole, key, time item, turbine) as its piece, or none when skipped.
    engine::Result<LevelObjectRef> BuildPoint(const MObject& object, std::string_view shape);
    // Every bar whose collider lies within kOverlapRadius of the point, in query order; the list
    // is the reader's own, good until the next call.
    const std::vector<Bar*>& BarsAt(engine::Vector3 point);
    Bolt* BuildBolt(const MObject& object, engine::Vector3 at, bool locked);
    Turbine* BuildTurbine(const MObject& object, engine::Vector3 at);

    // BarsAt's lists, whose memory serves every point of the level.
    std::vector<engine::Collider2D*> hits_;
    std::vector<Bar*> bars_;
};
