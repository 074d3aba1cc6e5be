// publisher-stub: serves the stand-in publisher service on loopback, or dumps what it stored.

#include "Dump.h"
#include "PublisherStub.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>

namespace {

// Returns exit code 1 when the service cannot start and 0 once a signal has stopped it.
int Serve(const stub::StubOptions& options) {
    // Every thread inherits the blocked signals, so only the wait below receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // This has to happen before the service exists. A thread started earlier would keep the
    // signals unblocked, and a SIGTERM delivered there would end the process without reaching
    // Stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    stub::PublisherStub service(options);
    std::string error;
    if (!service.Start(&error)) {
        std::cerr << "publisher-stub: " << error << '\n';
        return 1;
    }
    // The endl flushes, so a parent process reading stdout through a pipe sees the address at
    // once. With --port 0 this is how it learns the port.
    std::cout << "listening on " << service.baseUrl() << std::endl;
    int received = 0;
    // A signal that arrived while the service was starting stays pending and is picked up here, so
    // it is not lost.
    sigwait(&signals, &received);
    service.Stop();
    // Goes to stderr, which leaves stdout with nothing but the address line.
    std::cerr << "publisher-stub: stopped on " << (received == SIGINT ? "SIGINT" : "SIGTERM")
              << ", " << service.Records().size() << " records in the database\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"A stand-in for the publisher's event-log and configuration service. It listens "
                 "on loopback only (127.0.0.1, ::1 or localhost) and is for development and "
                 "tests."};
    // Exactly one subcommand has to be given. After a successful parse, "not dump" therefore means
    // "serve", and the end of main relies on that.
    app.require_subcommand(1);

    stub::StubOptions options;
    bool logRequests = false;
    CLI::App* serve = app.add_subcommand(
        "serve", "Serve POST /batch/event-log-v2, /event-log-v2 and "
                 "/kapigateway/abtestingservice/sdk-request/get-config until SIGINT or SIGTERM");
    // The defaults shown in the help are read from the members as they stand now, so the initial
    // values in StubOptions are the only place to change them.
    serve->add_option("--host", options.host, "Address to listen on: 127.0.0.1, ::1 or localhost")
        ->check(CLI::IsMember({"127.0.0.1", "::1", "localhost"}))
        ->capture_default_str();
    serve
        ->add_option("--port", options.port,
                     "Port; 0 picks a free one. The first line on stdout names the address")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    serve->add_option("--db", options.database, "SQLite file for the received envelopes")
        ->capture_default_str();
    serve->add_option("--delay", options.delayMs, "Milliseconds every reply waits")
        ->check(CLI::NonNegativeNumber);
    // Both ends of the range are accepted.
    serve
        ->add_option("--failure-rate", options.failureRate,
                     "Share of requests answered 500, drawn from --seed")
        ->check(CLI::Range(0.0, 1.0));
    serve->add_option("--seed", options.seed, "Seed of the failure draws")->capture_default_str();
    serve->add_option("--status", options.fixedStatus, "Answer every request with this status")
        ->check(CLI::Range(200, 599));
    serve->add_flag("--garbage", options.garbageReply,
                    "Answer every request 200 with a body that is not JSON");
    serve->add_option("--config", options.configFile,
                      "JSON file of running A/B tests for the configuration gateway, reread on "
                      "every request");
    serve->add_flag("--log", logRequests, "Write one line per request to stderr");

    stub::DumpOptions dump;
    CLI::App* dumpCommand = app.add_subcommand("dump", "Print stored envelopes, oldest first");
    dumpCommand->add_option("--db", dump.database, "SQLite file written by serve")->required();
    dumpCommand->add_option("--event", dump.event, "Only this event, e.g. f_sdk_level_data");
    dumpCommand->add_flag("--json", dump.json,
                          "A JSON array of {id, time, event, package, record} instead of "
                          "tab-separated lines");

    // On bad arguments, and also for --help, this macro returns from main. The code below it sees
    // only options that passed their checks.
    CLI11_PARSE(app, argc, argv);
    if (*dumpCommand) return stub::DumpRecords(dump, std::cout, std::cerr);
    // Set after the parse because the flag has no value before it.
    if (logRequests) options.log = [](const std::string& line) { std::cerr << line << '\n'; };
    return Serve(options);
}
