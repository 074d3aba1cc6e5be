#pragma once
// Shared helpers of the stand-in service's tests: a running service, envelopes the way the game
// writes them, and a plain HTTP post.

#include "PublisherStub.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace stubtest {

inline constexpr const char* kBatch = "/batch/event-log-v2";
inline constexpr const char* kSingle = "/event-log-v2";
inline constexpr const char* kConfig = "/kapigateway/abtestingservice/sdk-request/get-config";

struct Reply {
    int status = -1; // -1: no reply at all
    std::string body;
};

inline Reply Post(const stub::PublisherStub& service, const std::string& path,
                  const std::string& body) {
    httplib::Client client("127.0.0.1", service.port());
    auto result = client.Post(path, body, "application/json");
    if (!result) return {};
    return {result->status, result->body};
}

// One envelope with every field the game writes; without a record, one with a uuid of its own
// (the service stores a record once by its uuid).
inline nlohmann::json Envelope(const std::string& event, const nlohmann::json& record = nullptr) {
    static std::atomic<int> next{0};
    const nlohmann::json data =
        record.is_null() ? nlohmann::json{{"uuid", "u" + std::to_string(next++)}} : record;
    return {{"data", data.dump()}, {"clientSendTime", 1714560000000},
            {"event", event},      {"packageName", "tovalinapp"},
            {"platform", "linux"}, {"URL", "http://127.0.0.1/event-log-v2"}};
}

// A batch body: a JSON array holding each envelope's JSON text.
inline std::string Batch(const std::vector<nlohmann::json>& envelopes) {
    nlohmann::json texts = nlohmann::json::array();
    for (const auto& e : envelopes)
        texts.push_back(e.dump());
    return texts.dump();
}

// A fresh folder under the system's temporary folder, removed with the object.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        static std::atomic<int> next{0};
        path = std::filesystem::temp_directory_path() /
               ("publisher-stub-test-" + std::to_string(getpid()) + "-" + std::to_string(next++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

// A service started on a free loopback port.
inline std::unique_ptr<stub::PublisherStub> Started(stub::StubOptions options = {}) {
    auto service = std::make_unique<stub::PublisherStub>(std::move(options));
    std::string error;
    EXPECT_TRUE(service->Start(&error)) << error;
    return service;
}

} // namespace stubtest
