#pragma once
// The level document test bench scene "Test Bench": the board, the level builder, the bench
// (`XmlGameManager`) and its controls: the log label, the document name field and LOAD, UNDO and
// CLEAR.

#include <optional>
#include <string>

namespace engine {
class Engine;
}

inline constexpr const char* TESTBENCH_SCENE = "Test Bench";

struct TestBenchOptions {
    // Where LOAD looks documents up by name.
    std::string levelsFolder = "_levels/";
    // A document at any path, plain or enciphered, loaded at once.
    std::optional<std::string> document;
};

void RegisterTestBenchScene(engine::Engine& engine, TestBenchOptions options = {});
// What a load of the scene builds, on the current engine.
void SetUpTestBenchScene(engine::Engine& engine, const TestBenchOptions& options = {});
