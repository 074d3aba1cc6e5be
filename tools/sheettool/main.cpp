// sheettool: brings the designer's tab-separated sheets into the game's assets. `fetch` downloads
// the card-reward sheet and replaces the shipped file only when the game reads it.

#include "SheetFetch.h"

#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

namespace {

int Fetch(const std::string& url, const std::string& out, const sheettool::FetchOptions& options) {
    auto text = sheettool::Fetch(url, options);
    if (!text) {
        engine::Debug::LogError("[DownloadCardConfig] Error: " + text.problem().what);
        std::cerr << "sheettool: " << text.problem().Text() << "; " << out << " is kept\n";
        return 1;
    }
    engine::Debug::Log("[DownloadCardConfig] Received: " + *text);
    if (auto checked = sheettool::CheckSheet(*text, url); !checked) {
        std::cerr << "sheettool: " << checked.problem().Text() << "; " << out << " is kept\n";
        return 2;
    }
    if (auto written = sheettool::WriteAtomically(out, *text); !written) {
        std::cerr << "sheettool: " << written.problem().Text() << '\n';
        return 3;
    }
    std::cout << out << ": written from " << url << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Imports the designer's sheets into the game's assets."};
    app.require_subcommand(1);
    std::string url, out;
    sheettool::FetchOptions options;
    CLI::App* fetch = app.add_subcommand(
        "fetch", "Downloads the card-reward sheet from URL and writes it to OUT when the game "
                 "reads it (assets/config/card_rewards.tsv for the shipped one).");
    fetch->add_option("URL", url, "The sheet's tab-separated export address")->required();
    fetch->add_option("OUT", out, "The file to replace")->required();
    fetch->add_option("--timeout", options.timeoutSeconds, "Seconds for the whole download")
        ->capture_default_str()
        ->check(CLI::Range(1, 600));
    fetch->add_option("--max-bytes", options.maxBytes, "Largest sheet accepted")
        ->capture_default_str()
        ->check(CLI::Range(size_t{1}, size_t{64} << 20));
    CLI11_PARSE(app, argc, argv);
    // The catalogue's own lines about the sheet go to the console, so the designer sees them.
    engine::Log::SetStderrLevel(engine::LogLevel::Log);
    return Fetch(url, out, options);
}
